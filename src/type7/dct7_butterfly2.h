// Dct7Butterfly2: unnormalised DCT-VII of length 2 (x0 weighted one half).
// State: cos(j pi/3) for j = 1..1, computed in f64 (narrowed for f32).
#pragma once

#include <array>

#include "butterflies.h"

namespace kelto {

template <class T>
class Dct7Butterfly2 final : public ButterflyExecutor<T, Dct7Butterfly2<T>, 2> {
public:
    explicit Dct7Butterfly2(std::array<T, 1> twiddles) : tw_(twiddles) {}

    const std::array<T, 1>& twiddles() const { return tw_; }

    template <class V>
    void kernel(const V (&x)[2], V (&y)[2]) const {
        const T c1 = tw_[0];
        const V g = T(0.5) * x[0];
        y[0] = g + c1 * x[1];
        y[1] = g - x[1];
    }

private:
    std::array<T, 1> tw_;
};

extern template class Dct7Butterfly2<float>;
extern template class Dct7Butterfly2<double>;

}  // namespace kelto
