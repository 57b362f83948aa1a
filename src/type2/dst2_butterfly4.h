// Dst2Butterfly4: unnormalised DST-II of length 4. State: the pair
// (cos(pi/8), sin(pi/8)).
#pragma once

#include <array>

#include "butterflies.h"
#include "complex.h"

namespace kelto {

template <class T>
class Dst2Butterfly4 final : public ButterflyExecutor<T, Dst2Butterfly4<T>, 4> {
public:
    explicit Dst2Butterfly4(std::array<Complex<T>, 1> twiddles) : tw_(twiddles) {}

    const std::array<Complex<T>, 1>& twiddles() const { return tw_; }

    template <class V>
    void kernel(const V (&x)[4], V (&y)[4]) const {
        const T c1 = tw_[0].re;
        const T s1 = tw_[0].im;
        const V a0 = x[0] + x[3];
        const V a1 = x[1] + x[2];
        const V d0 = x[0] - x[3];
        const V e = x[2] - x[1];  // the negated second difference
        y[0] = a0 * s1 + a1 * c1;
        y[1] = (d0 - e) * kSqrtHalf<T>;
        y[2] = a0 * c1 - a1 * s1;
        y[3] = d0 + e;
    }

private:
    std::array<Complex<T>, 1> tw_;
};

extern template class Dst2Butterfly4<float>;
extern template class Dst2Butterfly4<double>;

// A new DST-II executor of length 4 holding (cos(pi/8), sin(pi/8)) in T.
template <class T>
ExecutorHandle<T> make_dst2_butterfly4();

}  // namespace kelto
