/*
 * Compiles the length-1 DCT-III butterfly for float and double.
 */
#include "type3/butterfly1.h"

namespace kelto {

template class Dct3Butterfly1<float>;
template class Dct3Butterfly1<double>;

}  // namespace kelto
