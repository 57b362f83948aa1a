/*
 * Instantiates the inline length-4 DCT-VII butterfly for float and double.
 */
#include "type7/dct7_butterfly4.h"

namespace kelto {

template class Dct7Butterfly4<float>;
template class Dct7Butterfly4<double>;

}  // namespace kelto
