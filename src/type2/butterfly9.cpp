/*
 * Explicit float and double instantiations of the length-9 DCT-II kernel class.
 */
#include "type2/butterfly9.h"

namespace kelto {

template class Dct2Butterfly9<float>;
template class Dct2Butterfly9<double>;

}  // namespace kelto
