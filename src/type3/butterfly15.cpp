/*
 * Compiles the length-15 DCT-III butterfly for float and double.
 */
#include "type3/butterfly15.h"

namespace kelto {

template class Dct3Butterfly15<float>;
template class Dct3Butterfly15<double>;

}  // namespace kelto
