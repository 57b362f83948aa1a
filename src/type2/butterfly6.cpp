/*
 * Explicit float and double instantiations of the length-6 DCT-II kernel class.
 */
#include "type2/butterfly6.h"

namespace kelto {

template class Dct2Butterfly6<float>;
template class Dct2Butterfly6<double>;

}  // namespace kelto
