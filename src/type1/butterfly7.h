// Dct1Butterfly7: unnormalised DCT-I of length 7, folded around the centre
// (sums feed the even outputs, differences the odd ones). State: no constants; sqrt(3) is a literal.
#pragma once

#include <array>

#include "butterflies.h"

namespace kelto {

template <class T>
class Dct1Butterfly7 final : public ButterflyExecutor<T, Dct1Butterfly7<T>, 7> {
public:
    template <class V>
    void kernel(const V (&x)[7], V (&y)[7]) const {
        const T r3 = T(1.7320508075688772);
        const V s0 = x[0] + x[6];
        const V d0 = x[0] - x[6];
        const V s1 = x[1] + x[5];
        const V d1 = x[1] - x[5];
        const V s2 = x[2] + x[4];
        const V d2 = x[2] - x[4];
        const V m = x[3];
        const V m2 = m + m;
        const V p = r3 * d1;
        const V a = (s1 + s2) + m;
        const V b = (s2 - m) - s1;
        y[0] = s0 + (a + a);
        y[1] = (d0 + p) + d2;
        y[2] = ((s0 - m2) + s1) - s2;
        y[3] = d0 - (d2 + d2);
        y[4] = ((s0 + m2) - s1) - s2;
        y[5] = (d0 - p) + d2;
        y[6] = s0 + (b + b);
    }
};

extern template class Dct1Butterfly7<float>;
extern template class Dct1Butterfly7<double>;

}  // namespace kelto
