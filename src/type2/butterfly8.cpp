/*
 * Explicit float and double instantiations of the length-8 DCT-II kernel class.
 */
#include "type2/butterfly8.h"

namespace kelto {

template class Dct2Butterfly8<float>;
template class Dct2Butterfly8<double>;

}  // namespace kelto
