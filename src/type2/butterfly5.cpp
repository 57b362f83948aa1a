/*
 * Explicit float and double instantiations of the length-5 DCT-II kernel class.
 */
#include "type2/butterfly5.h"

namespace kelto {

template class Dct2Butterfly5<float>;
template class Dct2Butterfly5<double>;

}  // namespace kelto
