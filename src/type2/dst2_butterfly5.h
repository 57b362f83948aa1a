// Dst2Butterfly5: unnormalised DST-II of length 5. State: the pairs of pi/10
// and 3pi/10 as (cos, sin); the DST-II planner computes them and builds one
// at each request.
#pragma once

#include <array>

#include "butterflies.h"
#include "complex.h"

namespace kelto {

template <class T>
class Dst2Butterfly5 final : public ButterflyExecutor<T, Dst2Butterfly5<T>, 5> {
public:
    explicit Dst2Butterfly5(std::array<Complex<T>, 2> twiddles) : tw_(twiddles) {}

    const std::array<Complex<T>, 2>& twiddles() const { return tw_; }

    template <class V>
    void kernel(const V (&x)[5], V (&y)[5]) const {
        const T c1 = tw_[0].re;
        const T s1 = tw_[0].im;
        const T c3 = tw_[1].re;
        const T s3 = tw_[1].im;
        const V a0 = x[0] + x[4];
        const V a1 = x[1] + x[3];
        const V d0 = x[0] - x[4];
        const V d1 = x[1] - x[3];
        const V m = x[2];
        y[0] = (a0 * s1 + a1 * s3) + m;
        y[1] = d0 * c3 + d1 * c1;
        y[2] = (a0 * s3 + a1 * s1) - m;
        y[3] = d0 * c1 - d1 * c3;
        y[4] = (a0 - a1) + m;
    }

private:
    std::array<Complex<T>, 2> tw_;
};

extern template class Dst2Butterfly5<float>;
extern template class Dst2Butterfly5<double>;

}  // namespace kelto
