/*
 * Explicit float and double instantiations of the length-4 DCT-II kernel class.
 */
#include "type2/butterfly4.h"

namespace kelto {

template class Dct2Butterfly4<float>;
template class Dct2Butterfly4<double>;

}  // namespace kelto
