/*
 * Explicit float and double instantiations of Dct1Butterfly4, matching the extern declarations.
 */
#include "type1/butterfly4.h"

namespace kelto {

template class Dct1Butterfly4<float>;
template class Dct1Butterfly4<double>;

}  // namespace kelto
