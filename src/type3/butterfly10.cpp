/*
 * Compiles the length-10 DCT-III butterfly for float and double.
 */
#include "type3/butterfly10.h"

namespace kelto {

template class Dct3Butterfly10<float>;
template class Dct3Butterfly10<double>;

}  // namespace kelto
