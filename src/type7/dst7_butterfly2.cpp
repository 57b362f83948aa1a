/*
 * Compiles the float and double instantiations of the length-2 DST-VII butterfly.
 */
#include "type7/dst7_butterfly2.h"

namespace kelto {

template class Dst7Butterfly2<float>;
template class Dst7Butterfly2<double>;

}  // namespace kelto
