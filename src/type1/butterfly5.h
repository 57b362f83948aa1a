// Dct1Butterfly5: unnormalised DCT-I of length 5, folded around the centre
// (sums feed the even outputs, differences the odd ones). State: no constants; sqrt(2) is a literal.
#pragma once

#include <array>

#include "butterflies.h"

namespace kelto {

template <class T>
class Dct1Butterfly5 final : public ButterflyExecutor<T, Dct1Butterfly5<T>, 5> {
public:
    template <class V>
    void kernel(const V (&x)[5], V (&y)[5]) const {
        const T r2 = T(1.4142135623730951);
        const V s0 = x[0] + x[4];
        const V d0 = x[0] - x[4];
        const V s1 = x[1] + x[3];
        const V d1 = x[1] - x[3];
        const V m = x[2];
        const V m2 = m + m;
        const V e = s0 + m2;
        const V s1x2 = s1 + s1;
        const V p = r2 * d1;
        y[0] = e + s1x2;
        y[1] = d0 + p;
        y[2] = s0 - m2;
        y[3] = d0 - p;
        y[4] = e - s1x2;
    }
};

extern template class Dct1Butterfly5<float>;
extern template class Dct1Butterfly5<double>;

}  // namespace kelto
