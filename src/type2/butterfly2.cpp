/*
 * Explicitly instantiates the length-2 DCT-II butterfly for float and double.
 */
#include "type2/butterfly2.h"

namespace kelto {

template class Dct2Butterfly2<float>;
template class Dct2Butterfly2<double>;

}  // namespace kelto
