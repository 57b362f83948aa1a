// Dst7Butterfly3: unnormalised DST-VII of length 3.
// State: sin(j pi/7) for j = 1..3, computed in f64 (narrowed for f32).
#pragma once

#include <array>

#include "butterflies.h"

namespace kelto {

template <class T>
class Dst7Butterfly3 final : public ButterflyExecutor<T, Dst7Butterfly3<T>, 3> {
public:
    explicit Dst7Butterfly3(std::array<T, 3> twiddles) : tw_(twiddles) {}

    const std::array<T, 3>& twiddles() const { return tw_; }

    template <class V>
    void kernel(const V (&x)[3], V (&y)[3]) const {
        const T t0 = tw_[0];
        const T t1 = tw_[1];
        const T t2 = tw_[2];
        y[0] = (t0 * x[0] + t1 * x[1]) + t2 * x[2];
        y[1] = (t0 * x[1] - t1 * x[2]) + t2 * x[0];
        y[2] = (t0 * x[2] + t1 * x[0]) - t2 * x[1];
    }

private:
    std::array<T, 3> tw_;
};

extern template class Dst7Butterfly3<float>;
extern template class Dst7Butterfly3<double>;

}  // namespace kelto
