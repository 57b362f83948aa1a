/*
 * Instantiates the length-3 butterfly for float and double.
 */
#include "type2/butterfly3.h"

namespace kelto {

template class Dct2Butterfly3<float>;
template class Dct2Butterfly3<double>;

}  // namespace kelto
