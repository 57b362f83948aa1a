/*
 * Explicitly instantiates the length-4 DCT-III butterfly for float and double.
 */
#include "type3/butterfly4.h"

namespace kelto {

template class Dct3Butterfly4<float>;
template class Dct3Butterfly4<double>;

}  // namespace kelto
