/*
 * Explicitly instantiates the length-2 DCT-III butterfly for float and double.
 */
#include "type3/butterfly2.h"

namespace kelto {

template class Dct3Butterfly2<float>;
template class Dct3Butterfly2<double>;

}  // namespace kelto
