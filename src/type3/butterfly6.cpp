/*
 * Explicitly instantiates the length-6 DCT-III butterfly for float and double.
 */
#include "type3/butterfly6.h"

namespace kelto {

template class Dct3Butterfly6<float>;
template class Dct3Butterfly6<double>;

}  // namespace kelto
