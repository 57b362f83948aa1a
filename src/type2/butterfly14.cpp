/*
 * Explicitly instantiates the length-14 DCT-II butterfly for float and double.
 */
#include "type2/butterfly14.h"

namespace kelto {

template class Dct2Butterfly14<float>;
template class Dct2Butterfly14<double>;

}  // namespace kelto
