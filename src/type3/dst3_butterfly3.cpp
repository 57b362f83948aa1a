/*
 * Instantiates the length-3 DST-III butterfly for float and double.
 */
#include "type3/dst3_butterfly3.h"

namespace kelto {

template class Dst3Butterfly3<float>;
template class Dst3Butterfly3<double>;

}  // namespace kelto
