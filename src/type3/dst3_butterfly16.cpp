/*
 * Instantiates the length-16 DST-III butterfly for float and double.
 */
#include "type3/dst3_butterfly16.h"

namespace kelto {

template class Dst3Butterfly16<float>;
template class Dst3Butterfly16<double>;

}  // namespace kelto
