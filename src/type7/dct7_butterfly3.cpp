/*
 * Instantiates the inline length-3 DCT-VII butterfly for float and double.
 */
#include "type7/dct7_butterfly3.h"

namespace kelto {

template class Dct7Butterfly3<float>;
template class Dct7Butterfly3<double>;

}  // namespace kelto
