/*
 * Explicitly instantiates the length-9 DCT-III butterfly for float and double.
 */
#include "type3/butterfly9.h"

namespace kelto {

template class Dct3Butterfly9<float>;
template class Dct3Butterfly9<double>;

}  // namespace kelto
