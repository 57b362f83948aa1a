/*
 * Explicitly instantiates the length-15 DCT-II butterfly for float and double.
 */
#include "type2/butterfly15.h"

namespace kelto {

template class Dct2Butterfly15<float>;
template class Dct2Butterfly15<double>;

}  // namespace kelto
