/*
 * Explicitly instantiates the length-8 DCT-III butterfly for float and double.
 */
#include "type3/butterfly8.h"

namespace kelto {

template class Dct3Butterfly8<float>;
template class Dct3Butterfly8<double>;

}  // namespace kelto
