/*
 * Explicitly instantiates the length-5 DCT-III butterfly for float and double.
 */
#include "type3/butterfly5.h"

namespace kelto {

template class Dct3Butterfly5<float>;
template class Dct3Butterfly5<double>;

}  // namespace kelto
