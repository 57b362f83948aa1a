/*
 * Compiles the length-11 DCT-III butterfly for float and double.
 */
#include "type3/butterfly11.h"

namespace kelto {

template class Dct3Butterfly11<float>;
template class Dct3Butterfly11<double>;

}  // namespace kelto
