// DCT-II of length 5 by folded direct evaluation.
#pragma once

#include "butterflies.h"

namespace kelto {

template <class T>
class Dct2Butterfly5 final : public ButterflyExecutor<T, Dct2Butterfly5<T>, 5> {
public:
    template <class V>
    void kernel(const V (&x)[5], V (&y)[5]) const {
        // cos(j*pi/10)
        const T c1 = T(0.9510565162951535);
        const T c2 = T(0.8090169943749475);
        const T c3 = T(0.5877852522924731);
        const T c4 = T(0.30901699437494745);
        // Folding works because the cosine at sample 4 - j is (-1)^k times the cosine at sample j.
        // Even outputs therefore read only the sums and odd outputs only the differences.
        const V s0 = x[0] + x[4];
        const V s1 = x[1] + x[3];
        const V d0 = x[0] - x[4];
        const V d1 = x[1] - x[3];
        // x[2] meets cos(k pi/2): zero for odd k, -1 for k = 2 and +1 for k = 4.
        const V m = x[2];
        y[0] = (s0 + s1) + m;
        y[1] = d0 * c1 + d1 * c3;
        y[2] = (s0 * c2 - s1 * c4) - m;
        y[3] = d0 * c3 - d1 * c1;
        y[4] = (s0 * c4 - s1 * c2) + m;
    }
};

extern template class Dct2Butterfly5<float>;
extern template class Dct2Butterfly5<double>;

}  // namespace kelto
