/*
 * Instantiates the inline length-2 DCT-VII butterfly for float and double.
 */
#include "type7/dct7_butterfly2.h"

namespace kelto {

template class Dct7Butterfly2<float>;
template class Dct7Butterfly2<double>;

}  // namespace kelto
