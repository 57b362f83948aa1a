/*
 * Explicitly instantiates the length-16 DCT-II butterfly for float and double.
 */
#include "type2/butterfly16.h"

namespace kelto {

template class Dct2Butterfly16<float>;
template class Dct2Butterfly16<double>;

}  // namespace kelto
