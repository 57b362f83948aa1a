/*
 * Explicitly instantiates the length-32 DCT-III butterfly for float and double.
 */
#include "type3/butterfly32.h"

namespace kelto {

template class Dct3Butterfly32<float>;
template class Dct3Butterfly32<double>;

}  // namespace kelto
