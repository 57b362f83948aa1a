// Dst7Butterfly5: unnormalised DST-VII of length 5.
// State: sin(j pi/11) for j = 1..5, computed in f64 (narrowed for f32).
#pragma once

#include <array>

#include "butterflies.h"

namespace kelto {

template <class T>
class Dst7Butterfly5 final : public ButterflyExecutor<T, Dst7Butterfly5<T>, 5> {
public:
    explicit Dst7Butterfly5(std::array<T, 5> twiddles) : tw_(twiddles) {}

    const std::array<T, 5>& twiddles() const { return tw_; }

    template <class V>
    void kernel(const V (&x)[5], V (&y)[5]) const {
        const T t0 = tw_[0];
        const T t1 = tw_[1];
        const T t2 = tw_[2];
        const T t3 = tw_[3];
        const T t4 = tw_[4];
        y[0] = (((t0 * x[0] + t1 * x[1]) + t2 * x[2]) + t3 * x[3]) + t4 * x[4];
        y[1] = (((-t0 * x[3] + t1 * x[2]) + t2 * x[0]) - t3 * x[4]) + t4 * x[1];
        y[2] = (((t0 * x[1] - t1 * x[3]) + t2 * x[4]) - t3 * x[2]) + t4 * x[0];
        y[3] = (((-t0 * x[2] - t1 * x[4]) - t2 * x[1]) + t3 * x[0]) + t4 * x[3];
        y[4] = (((t0 * x[4] + t1 * x[0]) - t2 * x[3]) - t3 * x[1]) + t4 * x[2];
    }

private:
    std::array<T, 5> tw_;
};

extern template class Dst7Butterfly5<float>;
extern template class Dst7Butterfly5<double>;

// A new butterfly at every call; its constants are computed here.
template <class T>
ExecutorHandle<T> make_dst7_butterfly5();

}  // namespace kelto
