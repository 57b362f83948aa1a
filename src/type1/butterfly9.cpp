/*
 * Explicit float and double instantiations of Dct1Butterfly9, matching the extern declarations.
 */
#include "type1/butterfly9.h"

namespace kelto {

template class Dct1Butterfly9<float>;
template class Dct1Butterfly9<double>;

}  // namespace kelto
