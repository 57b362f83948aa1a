// Dst7Butterfly8: unnormalised DST-VII of length 8.
// State: sin(j pi/17) for j = 1..8, computed in f64 (narrowed for f32).
#pragma once

#include <array>

#include "butterflies.h"

namespace kelto {

// Computes y[k] = sum over n of x[n] sin((n+1)(2k+1) pi/17) for n, k in 0..7; each output uses
// every one of t0..t7 exactly once, so it takes eight products and shares none.
template <class T>
class Dst7Butterfly8 final : public ButterflyExecutor<T, Dst7Butterfly8<T>, 8> {
public:
    // Keeps the table as given; the pairings and signs in the kernel hold only for tw_[j] =
    // sin((j+1) pi/17).
    explicit Dst7Butterfly8(std::array<T, 8> twiddles) : tw_(twiddles) {}

    const std::array<T, 8>& twiddles() const { return tw_; }

    template <class V>
    void kernel(const V (&x)[8], V (&y)[8]) const {
        const T t0 = tw_[0];
        const T t1 = tw_[1];
        const T t2 = tw_[2];
        const T t3 = tw_[3];
        const T t4 = tw_[4];
        const T t5 = tw_[5];
        const T t6 = tw_[6];
        const T t7 = tw_[7];
        y[0] = ((((((t0 * x[0] + t1 * x[1]) + t2 * x[2]) + t3 * x[3]) + t4 * x[4]) + t5 * x[5]) + t6 * x[6]) + t7 * x[7];
        // 2k+1 = 3: x[5] meets sin(18 pi/17) = -sin(pi/17), hence -t0 * x[5]; x[0] meets sin(3
        // pi/17) = t2.
        y[1] = ((((((-t0 * x[5] + t1 * x[4]) + t2 * x[0]) - t3 * x[6]) + t4 * x[3]) + t5 * x[1]) - t6 * x[7]) + t7 * x[2];
        y[2] = ((((((t0 * x[6] + t1 * x[2]) - t2 * x[3]) - t3 * x[5]) + t4 * x[0]) + t5 * x[7]) + t6 * x[1]) - t7 * x[4];
        y[3] = ((((((t0 * x[4] + t1 * x[6]) + t2 * x[1]) - t3 * x[2]) - t4 * x[7]) - t5 * x[3]) + t6 * x[0]) + t7 * x[5];
        y[4] = ((((((-t0 * x[1] + t1 * x[3]) - t2 * x[5]) + t3 * x[7]) - t4 * x[6]) + t5 * x[4]) - t6 * x[2]) + t7 * x[0];
        y[5] = ((((((-t0 * x[2] - t1 * x[5]) - t2 * x[7]) - t3 * x[4]) - t4 * x[1]) + t5 * x[0]) + t6 * x[3]) + t7 * x[6];
        y[6] = ((((((-t0 * x[3] + t1 * x[7]) - t2 * x[4]) + t3 * x[0]) + t4 * x[2]) - t5 * x[6]) + t6 * x[5]) - t7 * x[1];
        y[7] = ((((((-t0 * x[7] + t1 * x[0]) + t2 * x[6]) - t3 * x[1]) - t4 * x[5]) + t5 * x[2]) + t6 * x[4]) - t7 * x[3];
    }

private:
    std::array<T, 8> tw_;
};

// The float and double instantiations are compiled in dst7_butterfly8.cpp; other files link to
// those rather than instantiate their own.
extern template class Dst7Butterfly8<float>;
extern template class Dst7Butterfly8<double>;

// A new butterfly at every call; its constants are computed here.
template <class T>
ExecutorHandle<T> make_dst7_butterfly8();

}  // namespace kelto
