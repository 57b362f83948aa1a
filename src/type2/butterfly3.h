// DCT-II of length 3 by folded direct evaluation.
#pragma once

#include "butterflies.h"

namespace kelto {

template <class T>
class Dct2Butterfly3 final : public ButterflyExecutor<T, Dct2Butterfly3<T>, 3> {
public:
    // twiddle: cos(pi/6), computed in T.
    explicit Dct2Butterfly3(T twiddle) : twiddle_(twiddle) {}

    template <class V>
    void kernel(const V (&x)[3], V (&y)[3]) const {
        const V s0 = x[0] + x[2];
        const V d0 = x[0] - x[2];
        const V m = x[1];
        y[0] = s0 + m;
        y[1] = d0 * twiddle_;
        y[2] = s0 * T(0.5) - m;
    }

private:
    T twiddle_;
};

extern template class Dct2Butterfly3<float>;
extern template class Dct2Butterfly3<double>;

}  // namespace kelto
