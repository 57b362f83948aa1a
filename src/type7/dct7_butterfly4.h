// Dct7Butterfly4: unnormalised DCT-VII of length 4 (x0 weighted one half).
// State: cos(j pi/7) for j = 1..3, computed in f64 (narrowed for f32).
#pragma once

#include <array>

#include "butterflies.h"

namespace kelto {

template <class T>
class Dct7Butterfly4 final : public ButterflyExecutor<T, Dct7Butterfly4<T>, 4> {
public:
    explicit Dct7Butterfly4(std::array<T, 3> twiddles) : tw_(twiddles) {}

    const std::array<T, 3>& twiddles() const { return tw_; }

    template <class V>
    void kernel(const V (&x)[4], V (&y)[4]) const {
        const T c1 = tw_[0];
        const T c2 = tw_[1];
        const T c3 = tw_[2];
        const V g = T(0.5) * x[0];
        y[0] = ((g + c1 * x[1]) + c2 * x[2]) + c3 * x[3];
        y[1] = ((g - c1 * x[2]) - c2 * x[3]) + c3 * x[1];
        y[2] = ((g + c1 * x[3]) - c2 * x[1]) - c3 * x[2];
        y[3] = ((g + x[2]) - x[1]) - x[3];
    }

private:
    std::array<T, 3> tw_;
};

extern template class Dct7Butterfly4<float>;
extern template class Dct7Butterfly4<double>;

}  // namespace kelto
