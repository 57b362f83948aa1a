/*
 * Explicitly instantiates the length-18 DCT-II butterfly for float and double.
 */
#include "type2/butterfly18.h"

namespace kelto {

template class Dct2Butterfly18<float>;
template class Dct2Butterfly18<double>;

}  // namespace kelto
