/*
 * Instantiates the length-35 kernel, which has no stored state, for float and double.
 */
#include "type2/butterfly35.h"

namespace kelto {

template class Dct2Butterfly35<float>;
template class Dct2Butterfly35<double>;

}  // namespace kelto
