// Dst2Butterfly7: unnormalised DST-II of length 7. State: the pairs of pi/14,
// 2pi/14 and 3pi/14 as (cos, sin).
#pragma once

#include <array>

#include "butterflies.h"
#include "complex.h"

namespace kelto {

template <class T>
class Dst2Butterfly7 final : public ButterflyExecutor<T, Dst2Butterfly7<T>, 7> {
public:
    explicit Dst2Butterfly7(std::array<Complex<T>, 3> twiddles) : tw_(twiddles) {}

    const std::array<Complex<T>, 3>& twiddles() const { return tw_; }

    template <class V>
    void kernel(const V (&x)[7], V (&y)[7]) const {
        const T c1 = tw_[0].re;
        const T s1 = tw_[0].im;
        const T c2 = tw_[1].re;
        const T s2 = tw_[1].im;
        const T c3 = tw_[2].re;
        const T s3 = tw_[2].im;
        // The odd outputs add +0 where the even ones add the middle sample,
        // which turns a leading -0 product into +0.
        const T zero = T(0);
        const V a0 = x[0] + x[6];
        const V a1 = x[1] + x[5];
        const V a2 = x[2] + x[4];
        const V d0 = x[0] - x[6];
        const V d1 = x[1] - x[5];
        const V d2 = x[2] - x[4];
        const V m = x[3];
        y[0] = ((a0 * s1 + m) + a1 * s3) + a2 * c2;
        y[1] = ((d0 * s2 + zero) + d1 * c1) + d2 * c3;
        y[2] = ((a0 * s3 - m) + a1 * c2) - a2 * s1;
        y[3] = ((d0 * c3 + zero) + d1 * s2) - d2 * c1;
        y[4] = ((a0 * c2 + m) - a1 * s1) - a2 * s3;
        y[5] = ((d0 * c1 + zero) - d1 * c3) + d2 * s2;
        y[6] = ((a0 - a1) + a2) - m;
    }

private:
    std::array<Complex<T>, 3> tw_;
};

extern template class Dst2Butterfly7<float>;
extern template class Dst2Butterfly7<double>;

// A new DST-II executor of length 7 with the pairs of pi/14, 2pi/14, 3pi/14.
template <class T>
ExecutorHandle<T> make_dst2_butterfly7();

}  // namespace kelto
