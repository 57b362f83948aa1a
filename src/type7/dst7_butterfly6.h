// Dst7Butterfly6: unnormalised DST-VII of length 6.
// State: sin(j pi/13) for j = 1..6, computed in f64 (narrowed for f32).
#pragma once

#include <array>

#include "butterflies.h"

namespace kelto {

template <class T>
class Dst7Butterfly6 final : public ButterflyExecutor<T, Dst7Butterfly6<T>, 6> {
public:
    explicit Dst7Butterfly6(std::array<T, 6> twiddles) : tw_(twiddles) {}

    const std::array<T, 6>& twiddles() const { return tw_; }

    template <class V>
    void kernel(const V (&x)[6], V (&y)[6]) const {
        const T t0 = tw_[0];
        const T t1 = tw_[1];
        const T t2 = tw_[2];
        const T t3 = tw_[3];
        const T t4 = tw_[4];
        const T t5 = tw_[5];
        y[0] = ((((t0 * x[0] + t1 * x[1]) + t2 * x[2]) + t3 * x[3]) + t4 * x[4]) + t5 * x[5];
        y[1] = ((((t0 * x[3] - t1 * x[4]) + t2 * x[0]) + t3 * x[2]) - t4 * x[5]) + t5 * x[1];
        y[2] = ((((-t0 * x[4] - t1 * x[2]) + t2 * x[1]) + t3 * x[5]) + t4 * x[0]) - t5 * x[3];
        y[3] = ((((-t0 * x[1] + t1 * x[3]) - t2 * x[5]) + t3 * x[4]) - t4 * x[2]) + t5 * x[0];
        y[4] = ((((t0 * x[2] + t1 * x[5]) + t2 * x[3]) + t3 * x[0]) - t4 * x[1]) - t5 * x[4];
        y[5] = ((((-t0 * x[5] + t1 * x[0]) + t2 * x[4]) - t3 * x[1]) - t4 * x[3]) + t5 * x[2];
    }

private:
    std::array<T, 6> tw_;
};

extern template class Dst7Butterfly6<float>;
extern template class Dst7Butterfly6<double>;

// A new butterfly at every call; its constants are computed here.
template <class T>
ExecutorHandle<T> make_dst7_butterfly6();

}  // namespace kelto
