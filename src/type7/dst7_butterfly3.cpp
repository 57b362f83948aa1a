/*
 * Compiles the float and double instantiations of the length-3 DST-VII butterfly.
 */
#include "type7/dst7_butterfly3.h"

namespace kelto {

template class Dst7Butterfly3<float>;
template class Dst7Butterfly3<double>;

}  // namespace kelto
