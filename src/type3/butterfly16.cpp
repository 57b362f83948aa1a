/*
 * Explicitly instantiates the length-16 DCT-III butterfly for float and double.
 */
#include "type3/butterfly16.h"

namespace kelto {

template class Dct3Butterfly16<float>;
template class Dct3Butterfly16<double>;

}  // namespace kelto
