/*
 * Compiles the length-14 DCT-III butterfly for float and double.
 */
#include "type3/butterfly14.h"

namespace kelto {

template class Dct3Butterfly14<float>;
template class Dct3Butterfly14<double>;

}  // namespace kelto
