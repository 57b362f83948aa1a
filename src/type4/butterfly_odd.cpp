/*
 * Instantiates the odd-length DCT-IV butterflies, which the header declares extern, for float and
 * double at lengths 1 to 13.
 */
#include "type4/butterfly_odd.h"

namespace kelto {

#define KELTO_DCT4_ODD_INSTANTIATE(N)          \
    template class Dct4ButterflyOdd<float, N>; \
    template class Dct4ButterflyOdd<double, N>;

KELTO_DCT4_ODD_INSTANTIATE(1)

KELTO_DCT4_ODD_INSTANTIATE(3)

KELTO_DCT4_ODD_INSTANTIATE(5)

KELTO_DCT4_ODD_INSTANTIATE(7)

KELTO_DCT4_ODD_INSTANTIATE(9)

KELTO_DCT4_ODD_INSTANTIATE(11)

KELTO_DCT4_ODD_INSTANTIATE(13)

#undef KELTO_DCT4_ODD_INSTANTIATE

}  // namespace kelto
