// DCT-III of length 5 by the direct sum in mirrored pairs, written against a
// table whose sines are stored negative.
#pragma once

#include <array>

#include "butterflies.h"

namespace kelto {

template <class T>
class Dct3Butterfly5 final : public ButterflyExecutor<T, Dct3Butterfly5<T>, 5> {
public:
    // cos(pi/10), -sin(pi/10), cos(pi/5), -sin(pi/5), in T.
    explicit Dct3Butterfly5(std::array<T, 4> t) : t_(t) {}

    template <class V>
    void kernel(const V (&x)[5], V (&y)[5]) const {
        const T t0 = t_[0], t1 = t_[1], t2 = t_[2], t3 = t_[3];
        const V h = x[0] * T(0.5);
        const V e0 = (h - x[4] * t1) + x[2] * t2;
        const V e1 = (h - x[4] * t2) + x[2] * t1;
        const V a = x[1] * t3 + x[3] * t0;
        y[0] = (e0 + x[1] * t0) - x[3] * t3;
        y[4] = (e0 + x[3] * t3) - x[1] * t0;
        y[1] = e1 - a;
        y[3] = e1 + a;
        y[2] = (h - x[2]) + x[4];
    }

private:
    std::array<T, 4> t_;
};

extern template class Dct3Butterfly5<float>;
extern template class Dct3Butterfly5<double>;

}  // namespace kelto
