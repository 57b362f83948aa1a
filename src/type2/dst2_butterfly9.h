// Dst2Butterfly9: unnormalised DST-II of length 9. State: the pairs of pi/18,
// 2pi/18, 3pi/18 and 4pi/18 as (cos, sin); the third pair stands for sqrt(3)/2
// and 1/2 where the kernel needs them.
#pragma once

#include <array>

#include "butterflies.h"
#include "complex.h"

namespace kelto {

template <class T>
class Dst2Butterfly9 final : public ButterflyExecutor<T, Dst2Butterfly9<T>, 9> {
public:
    explicit Dst2Butterfly9(std::array<Complex<T>, 4> twiddles) : tw_(twiddles) {}

    const std::array<Complex<T>, 4>& twiddles() const { return tw_; }

    template <class V>
    void kernel(const V (&x)[9], V (&y)[9]) const {
        const T c1 = tw_[0].re;
        const T s1 = tw_[0].im;
        const T c2 = tw_[1].re;
        const T s2 = tw_[1].im;
        const T c3 = tw_[2].re;
        const T s3 = tw_[2].im;
        const T c4 = tw_[3].re;
        const T s4 = tw_[3].im;
        const V a0 = x[0] + x[8];
        const V a1 = x[1] + x[7];
        const V a2 = x[2] + x[6];
        const V a3 = x[3] + x[5];
        const V d0 = x[0] - x[8];
        const V d1 = x[1] - x[7];
        const V d2 = x[2] - x[6];
        const V d3 = x[3] - x[5];
        const V m = x[4];
        y[0] = (((a0 * s1 + a1 * s3) + a2 * c4) + m) + a3 * c2;
        y[1] = ((d0 * s2 + d1 * c3) + d2 * c1) + d3 * s4;
        y[2] = ((a0 + a2) - a3) * s3 + (a1 - m);
        y[3] = ((d0 * s4 + d1 * c3) - d2 * s2) - d3 * c1;
        y[4] = (((a0 * c4 + a1 * s3) - a2 * c2) + m) - a3 * s1;
        y[5] = ((d0 - d2) + d3) * c3;
        y[6] = (((a0 * c2 - a1 * s3) - a2 * s1) - m) + a3 * c4;
        y[7] = ((d0 * c1 - d1 * c3) + d2 * s4) - d3 * s2;
        y[8] = (((a0 - a1) + a2) - a3) + m;
    }

private:
    std::array<Complex<T>, 4> tw_;
};

extern template class Dst2Butterfly9<float>;
extern template class Dst2Butterfly9<double>;

// A new DST-II executor of length 9 with the pairs of pi/18 .. 4pi/18.
template <class T>
ExecutorHandle<T> make_dst2_butterfly9();

}  // namespace kelto
