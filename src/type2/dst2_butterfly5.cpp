/*
 * Instantiates the length-5 DST-II butterfly for float and double.
 */
#include "type2/dst2_butterfly5.h"

namespace kelto {

template class Dst2Butterfly5<float>;
template class Dst2Butterfly5<double>;

}  // namespace kelto
