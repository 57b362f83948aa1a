/*
 * Explicit float and double instantiations of Dct1Butterfly3, matching the extern declarations.
 */
#include "type1/butterfly3.h"

namespace kelto {

template class Dct1Butterfly3<float>;
template class Dct1Butterfly3<double>;

}  // namespace kelto
