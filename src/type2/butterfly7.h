// DCT-II of length 7 by folded direct evaluation.
#pragma once

#include "butterflies.h"

namespace kelto {

template <class T>
class Dct2Butterfly7 final : public ButterflyExecutor<T, Dct2Butterfly7<T>, 7> {
public:
    template <class V>
    void kernel(const V (&x)[7], V (&y)[7]) const {
        // cos(j*pi/14)
        const T c1 = T(0.9749279121818236);
        const T c2 = T(0.9009688679024191);
        const T c3 = T(0.7818314824680298);
        const T c4 = T(0.6234898018587335);
        const T c5 = T(0.4338837391175581);
        const T c6 = T(0.2225209339563144);
        // Sample 6 - j carries (-1)^k times the cosine of sample j, so even outputs read the sums
        // s and odd outputs the differences d.
        const V s0 = x[0] + x[6];
        const V s1 = x[1] + x[5];
        const V s2 = x[2] + x[4];
        const V d0 = x[0] - x[6];
        const V d1 = x[1] - x[5];
        const V d2 = x[2] - x[4];
        // x[3] meets cos(k pi/2): it is absent from odd outputs, enters with -1 for k = 2 and 6,
        // and with +1 for k = 4.
        const V m = x[3];
        y[0] = ((s0 + s1) + s2) + m;
        // Each term is cos(k(2j + 1)pi/14) reduced to one of c1..c6; for k = 1, j = 0, 1, 2 give
        // c1, c3, c5.
        y[1] = (d0 * c1 + d1 * c3) + d2 * c5;
        y[2] = ((s0 * c2 + s1 * c6) - s2 * c4) - m;
        y[3] = (d0 * c3 - d1 * c5) - d2 * c1;
        y[4] = ((s0 * c4 - s1 * c2) - s2 * c6) + m;
        y[5] = (d0 * c5 - d1 * c1) + d2 * c3;
        y[6] = ((s0 * c6 - s1 * c4) + s2 * c2) - m;
    }
};

extern template class Dct2Butterfly7<float>;
extern template class Dct2Butterfly7<double>;

}  // namespace kelto
