/*
 * Explicit float and double instantiations of Dct1Butterfly5, matching the extern declarations.
 */
#include "type1/butterfly5.h"

namespace kelto {

template class Dct1Butterfly5<float>;
template class Dct1Butterfly5<double>;

}  // namespace kelto
