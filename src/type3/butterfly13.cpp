/*
 * Compiles the length-13 DCT-III butterfly for float and double.
 */
#include "type3/butterfly13.h"

namespace kelto {

template class Dct3Butterfly13<float>;
template class Dct3Butterfly13<double>;

}  // namespace kelto
