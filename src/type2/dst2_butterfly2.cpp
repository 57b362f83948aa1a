/*
 * Instantiates the length-2 DST-II butterfly for float and double.
 */
#include "type2/dst2_butterfly2.h"

namespace kelto {

template class Dst2Butterfly2<float>;
template class Dst2Butterfly2<double>;

}  // namespace kelto
