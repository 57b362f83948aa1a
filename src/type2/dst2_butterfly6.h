// Dst2Butterfly6: unnormalised DST-II of length 6. State: the pair of pi/12
// as (cos, sin); the DST-II planner computes it and builds one at each
// request.
#pragma once

#include <array>

#include "butterflies.h"
#include "complex.h"

namespace kelto {

template <class T>
class Dst2Butterfly6 final : public ButterflyExecutor<T, Dst2Butterfly6<T>, 6> {
public:
    explicit Dst2Butterfly6(std::array<Complex<T>, 1> twiddles) : tw_(twiddles) {}

    const std::array<Complex<T>, 1>& twiddles() const { return tw_; }

    template <class V>
    void kernel(const V (&x)[6], V (&y)[6]) const {
        const T c1 = tw_[0].re;
        const T s1 = tw_[0].im;
        const T r = kSqrtHalf<T>;
        const T half = T(0.5);
        const T q = static_cast<T>(0.8660254037844386);  // sqrt(3)/2
        const V a0 = x[0] + x[5];
        const V a1 = x[1] + x[4];
        const V a2 = x[2] + x[3];
        const V d0 = x[0] - x[5];
        const V d1 = x[1] - x[4];
        const V d2 = x[2] - x[3];
        const V a1r = a1 * r;
        y[0] = (a0 * s1 + a1r) + a2 * c1;
        y[1] = (d0 + d2) * half + d1;
        y[2] = (a0 - a2) * r + a1r;
        y[3] = (d0 - d2) * q;
        y[4] = (a0 * c1 - a1r) + a2 * s1;
        y[5] = (d0 - d1) + d2;
    }

private:
    std::array<Complex<T>, 1> tw_;
};

extern template class Dst2Butterfly6<float>;
extern template class Dst2Butterfly6<double>;

}  // namespace kelto
