/*
 * Explicit float and double instantiations of Dct1Butterfly6, matching the extern declarations.
 */
#include "type1/butterfly6.h"

namespace kelto {

template class Dct1Butterfly6<float>;
template class Dct1Butterfly6<double>;

}  // namespace kelto
