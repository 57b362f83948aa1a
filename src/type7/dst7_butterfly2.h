// Dst7Butterfly2: unnormalised DST-VII of length 2.
// State: sin(j pi/5) for j = 1..2, computed in f64 (narrowed for f32).
#pragma once

#include <array>

#include "butterflies.h"

namespace kelto {

template <class T>
class Dst7Butterfly2 final : public ButterflyExecutor<T, Dst7Butterfly2<T>, 2> {
public:
    explicit Dst7Butterfly2(std::array<T, 2> twiddles) : tw_(twiddles) {}

    const std::array<T, 2>& twiddles() const { return tw_; }

    template <class V>
    void kernel(const V (&x)[2], V (&y)[2]) const {
        const T t0 = tw_[0];
        const T t1 = tw_[1];
        y[0] = t0 * x[0] + t1 * x[1];
        y[1] = t1 * x[0] - t0 * x[1];
    }

private:
    std::array<T, 2> tw_;
};

extern template class Dst7Butterfly2<float>;
extern template class Dst7Butterfly2<double>;

}  // namespace kelto
