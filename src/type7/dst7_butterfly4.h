// Dst7Butterfly4: unnormalised DST-VII of length 4.
// State: sin(j pi/9) for j = 1..4, computed in f64 (narrowed for f32).
#pragma once

#include <array>

#include "butterflies.h"

namespace kelto {

template <class T>
class Dst7Butterfly4 final : public ButterflyExecutor<T, Dst7Butterfly4<T>, 4> {
public:
    explicit Dst7Butterfly4(std::array<T, 4> twiddles) : tw_(twiddles) {}

    const std::array<T, 4>& twiddles() const { return tw_; }

    template <class V>
    void kernel(const V (&x)[4], V (&y)[4]) const {
        const T t0 = tw_[0];
        const T t1 = tw_[1];
        const T t2 = tw_[2];
        const T t3 = tw_[3];
        // sin(pi/3) meets x2 in every output but y1; one product serves them.
        const V p = t2 * x[2];
        y[0] = ((t0 * x[0] + t1 * x[1]) + t3 * x[3]) + p;
        y[1] = ((x[0] + x[1]) - x[3]) * t2;
        y[2] = ((t1 * x[3] - t0 * x[1]) + t3 * x[0]) - p;
        y[3] = ((t1 * x[0] - t0 * x[3]) - t3 * x[1]) + p;
    }

private:
    std::array<T, 4> tw_;
};

extern template class Dst7Butterfly4<float>;
extern template class Dst7Butterfly4<double>;

// A new butterfly at every call; its constants are computed here.
template <class T>
ExecutorHandle<T> make_dst7_butterfly4();

}  // namespace kelto
