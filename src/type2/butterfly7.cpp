/*
 * Explicit float and double instantiations of the length-7 DCT-II kernel class.
 */
#include "type2/butterfly7.h"

namespace kelto {

template class Dct2Butterfly7<float>;
template class Dct2Butterfly7<double>;

}  // namespace kelto
