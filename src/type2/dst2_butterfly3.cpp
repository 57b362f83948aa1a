/*
 * Instantiates the length-3 DST-II butterfly for float and double.
 */
#include "type2/dst2_butterfly3.h"

namespace kelto {

template class Dst2Butterfly3<float>;
template class Dst2Butterfly3<double>;

}  // namespace kelto
