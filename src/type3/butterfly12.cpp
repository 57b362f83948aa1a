/*
 * Compiles the length-12 DCT-III butterfly for float and double.
 */
#include "type3/butterfly12.h"

namespace kelto {

template class Dct3Butterfly12<float>;
template class Dct3Butterfly12<double>;

}  // namespace kelto
