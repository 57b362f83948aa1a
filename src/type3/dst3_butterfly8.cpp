/*
 * Instantiates the length-8 DST-III butterfly for float and double.
 */
#include "type3/dst3_butterfly8.h"

namespace kelto {

template class Dst3Butterfly8<float>;
template class Dst3Butterfly8<double>;

}  // namespace kelto
