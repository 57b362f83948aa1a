/*
 * Instantiates the length-4 DST-III butterfly for float and double.
 */
#include "type3/dst3_butterfly4.h"

namespace kelto {

template class Dst3Butterfly4<float>;
template class Dst3Butterfly4<double>;

}  // namespace kelto
