/*
 * Explicitly instantiates the length-3 DCT-III butterfly for float and double.
 */
#include "type3/butterfly3.h"

namespace kelto {

template class Dct3Butterfly3<float>;
template class Dct3Butterfly3<double>;

}  // namespace kelto
