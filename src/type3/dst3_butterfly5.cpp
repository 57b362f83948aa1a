/*
 * Instantiates the length-5 DST-III butterfly for float and double.
 */
#include "type3/dst3_butterfly5.h"

namespace kelto {

template class Dst3Butterfly5<float>;
template class Dst3Butterfly5<double>;

}  // namespace kelto
