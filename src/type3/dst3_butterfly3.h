// DST-III of length 3.
#pragma once

#include "butterflies.h"

namespace kelto {

template <class T>
class Dst3Butterfly3 final : public ButterflyExecutor<T, Dst3Butterfly3<T>, 3> {
public:
    // c = cos(pi/6) in T.
    explicit Dst3Butterfly3(T c) : c_(c) {}

    template <class V>
    void kernel(const V (&x)[3], V (&y)[3]) const {
        // x[2] enters at half weight; u, which adds half of x[0] to it, is shared by the two outer
        // outputs.
        const V half2 = x[2] * T(0.5);
        const V u = half2 + x[0] * T(0.5);
        const V m = x[1] * c_;
        y[0] = u + m;
        // The middle output takes no x[1] term; for example, x = (1, 0, 0) gives y = (0.5, 1,
        // 0.5).
        y[1] = x[0] - half2;
        y[2] = u - m;
    }

private:
    T c_;
};

extern template class Dst3Butterfly3<float>;
extern template class Dst3Butterfly3<double>;

}  // namespace kelto
