/*
 * Explicitly instantiates the length-7 DCT-III butterfly for float and double.
 */
#include "type3/butterfly7.h"

namespace kelto {

template class Dct3Butterfly7<float>;
template class Dct3Butterfly7<double>;

}  // namespace kelto
