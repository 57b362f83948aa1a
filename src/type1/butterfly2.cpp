/*
 * Explicit float and double instantiations of Dct1Butterfly2, matching the extern declarations.
 */
#include "type1/butterfly2.h"

namespace kelto {

template class Dct1Butterfly2<float>;
template class Dct1Butterfly2<double>;

}  // namespace kelto
