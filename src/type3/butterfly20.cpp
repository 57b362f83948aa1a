/*
 * Explicitly instantiates the length-20 DCT-III butterfly for float and double.
 */
#include "type3/butterfly20.h"

namespace kelto {

template class Dct3Butterfly20<float>;
template class Dct3Butterfly20<double>;

}  // namespace kelto
