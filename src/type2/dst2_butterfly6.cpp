/*
 * Instantiates the length-6 DST-II butterfly for float and double.
 */
#include "type2/dst2_butterfly6.h"

namespace kelto {

template class Dst2Butterfly6<float>;
template class Dst2Butterfly6<double>;

}  // namespace kelto
