// DCT-II of length 4: the length-2 kernel on the folded sums, a rotation by
// pi/8 of the folded differences.
#pragma once

#include "butterflies.h"

namespace kelto {

template <class T>
class Dct2Butterfly4 final : public ButterflyExecutor<T, Dct2Butterfly4<T>, 4> {
public:
    // c = cos(pi/8), s = sin(pi/8), computed in T.
    Dct2Butterfly4(T c, T s) : c_(c), s_(s) {}

    template <class V>
    void kernel(const V (&x)[4], V (&y)[4]) const {
        const V p = x[0] + x[3];
        const V q = x[1] + x[2];
        const V a = x[0] - x[3];
        const V b = x[2] - x[1];
        y[0] = q + p;
        y[2] = (p - q) * kSqrtHalf<T>;
        y[1] = a * c_ - b * s_;
        y[3] = b * c_ + a * s_;
    }

private:
    T c_;
    T s_;
};

extern template class Dct2Butterfly4<float>;
extern template class Dct2Butterfly4<double>;

}  // namespace kelto
