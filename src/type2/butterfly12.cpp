/*
 * Explicitly instantiates the length-12 DCT-II butterfly for float and double.
 */
#include "type2/butterfly12.h"

namespace kelto {

template class Dct2Butterfly12<float>;
template class Dct2Butterfly12<double>;

}  // namespace kelto
