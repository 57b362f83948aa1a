// DST-III of length 5 by direct evaluation: every coefficient is 0, +-1 or +-
// one of four constants; each output is accumulated from the last input to
// the first.
#pragma once

#include <array>

#include "butterflies.h"

namespace kelto {

template <class T>
class Dst3Butterfly5 final : public ButterflyExecutor<T, Dst3Butterfly5<T>, 5> {
public:
    // (cos pi/10, sin pi/10), (cos pi/5, sin pi/5) in T.
    explicit Dst3Butterfly5(std::array<T, 4> t) : t_(t) {}

    template <class V>
    void kernel(const V (&x)[5], V (&y)[5]) const {
        const T c0 = t_[0];
        const T c1 = t_[1];
        const T c2 = t_[2];
        const T c3 = t_[3];
        const V g = x[4] * T(0.5);
        y[0] = (((g + x[3] * c0) + x[2] * c2) + x[1] * c3) + x[0] * c1;
        y[1] = ((((x[3] * -c3) - g) + x[2] * c1) + x[1] * c0) + x[0] * c2;
        y[2] = g + (x[0] - x[2]);
        y[3] = (((x[3] * c3 - g) + x[2] * c1) - x[1] * c0) + x[0] * c2;
        y[4] = (((g - x[3] * c0) + x[2] * c2) - x[1] * c3) + x[0] * c1;
    }

private:
    std::array<T, 4> t_;
};

extern template class Dst3Butterfly5<float>;
extern template class Dst3Butterfly5<double>;

}  // namespace kelto
