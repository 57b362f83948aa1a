/*
 * Instantiates the length-2 DST-III butterfly for float and double.
 */
#include "type3/dst3_butterfly2.h"

namespace kelto {

template class Dst3Butterfly2<float>;
template class Dst3Butterfly2<double>;

}  // namespace kelto
