// DCT-II of length 6: a DCT-II of length 3 of the folded sums for the even
// outputs, a DCT-IV of length 3 of the folded differences for the odd ones.
#pragma once

#include "butterflies.h"

namespace kelto {

template <class T>
class Dct2Butterfly6 final : public ButterflyExecutor<T, Dct2Butterfly6<T>, 6> {
public:
    // c6 = cos(pi/6), computed in T.
    explicit Dct2Butterfly6(T c6) : c6_(c6) {}

    template <class V>
    void kernel(const V (&x)[6], V (&y)[6]) const {
        const T h = kSqrtHalf<T>;
        const V s05 = x[0] + x[5];
        const V s23 = x[2] + x[3];
        const V s14 = x[1] + x[4];
        const V a = (x[0] - x[5]) * h;
        const V b = (x[3] - x[2]) * h;
        const V c = (x[4] - x[1]) * h;
        const V e = s05 + s23;
        y[0] = e + s14;
        y[2] = (s05 - s23) * c6_;
        y[4] = e * T(0.5) - s14;
        // h*(1/2 + c6), h*(c6 - 1/2) and h are the three DCT-IV(3) cosines.
        const V ab = a + b;
        const V m = ab * T(0.5) - c;
        const V o = (a - b) * c6_;
        y[1] = m + o;
        y[3] = c + ab;
        y[5] = o - m;
    }

private:
    T c6_;
};

extern template class Dct2Butterfly6<float>;
extern template class Dct2Butterfly6<double>;

}  // namespace kelto
