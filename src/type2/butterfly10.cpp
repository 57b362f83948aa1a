/*
 * Explicitly instantiates the length-10 DCT-II butterfly for float and double.
 */
#include "type2/butterfly10.h"

namespace kelto {

template class Dct2Butterfly10<float>;
template class Dct2Butterfly10<double>;

}  // namespace kelto
