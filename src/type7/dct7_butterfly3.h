// Dct7Butterfly3: unnormalised DCT-VII of length 3 (x0 weighted one half).
// State: cos(j pi/5) for j = 1..2, computed in f64 (narrowed for f32).
#pragma once

#include <array>

#include "butterflies.h"

namespace kelto {

template <class T>
class Dct7Butterfly3 final : public ButterflyExecutor<T, Dct7Butterfly3<T>, 3> {
public:
    explicit Dct7Butterfly3(std::array<T, 2> twiddles) : tw_(twiddles) {}

    const std::array<T, 2>& twiddles() const { return tw_; }

    template <class V>
    void kernel(const V (&x)[3], V (&y)[3]) const {
        const T c1 = tw_[0];
        const T c2 = tw_[1];
        const V g = T(0.5) * x[0];
        y[0] = (g + c1 * x[1]) + c2 * x[2];
        y[1] = (g - c1 * x[2]) - c2 * x[1];
        y[2] = (g + x[2]) - x[1];
    }

private:
    std::array<T, 2> tw_;
};

extern template class Dct7Butterfly3<float>;
extern template class Dct7Butterfly3<double>;

}  // namespace kelto
