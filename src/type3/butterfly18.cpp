/*
 * Explicitly instantiates the length-18 DCT-III butterfly for float and double.
 */
#include "type3/butterfly18.h"

namespace kelto {

template class Dct3Butterfly18<float>;
template class Dct3Butterfly18<double>;

}  // namespace kelto
