/*
 * Explicit float and double instantiations of Dct1Butterfly7, matching the extern declarations.
 */
#include "type1/butterfly7.h"

namespace kelto {

template class Dct1Butterfly7<float>;
template class Dct1Butterfly7<double>;

}  // namespace kelto
