// Dst2Butterfly8: unnormalised DST-II of length 8. State: the pairs of pi/8,
// pi/16 and 3pi/16 as (cos, sin), in this order.
#pragma once

#include <array>

#include "butterflies.h"
#include "complex.h"

namespace kelto {

template <class T>
class Dst2Butterfly8 final : public ButterflyExecutor<T, Dst2Butterfly8<T>, 8> {
public:
    explicit Dst2Butterfly8(std::array<Complex<T>, 3> twiddles) : tw_(twiddles) {}

    const std::array<Complex<T>, 3>& twiddles() const { return tw_; }

    template <class V>
    void kernel(const V (&x)[8], V (&y)[8]) const {
        // Cj, Sj of j*pi/16.
        const T c2 = tw_[0].re;
        const T s2 = tw_[0].im;
        const T c1 = tw_[1].re;
        const T s1 = tw_[1].im;
        const T c3 = tw_[2].re;
        const T s3 = tw_[2].im;
        const V a0 = x[0] + x[7];
        const V a1 = x[1] + x[6];
        const V a2 = x[2] + x[5];
        const V a3 = x[3] + x[4];
        const V d0 = x[0] - x[7];
        const V d1 = x[1] - x[6];
        const V d2 = x[2] - x[5];
        const V d3 = x[3] - x[4];
        const V p03 = d0 + d3;
        const V p12 = d1 + d2;
        const V m03 = d0 - d3;
        const V m12 = d1 - d2;
        y[0] = ((a0 * s1 + a1 * s3) + a2 * c3) + a3 * c1;
        y[1] = p03 * s2 + p12 * c2;
        y[2] = ((a0 * s3 + a1 * c1) + a2 * s1) - a3 * c3;
        y[3] = (m03 + m12) * kSqrtHalf<T>;
        y[4] = ((a0 * c3 + a1 * s1) - a2 * c1) + a3 * s3;
        y[5] = p03 * c2 - p12 * s2;
        y[6] = ((a0 * c1 - a1 * c3) + a2 * s3) - a3 * s1;
        y[7] = m03 - m12;
    }

private:
    std::array<Complex<T>, 3> tw_;
};

extern template class Dst2Butterfly8<float>;
extern template class Dst2Butterfly8<double>;

// A new DST-II executor of length 8 with the pairs of pi/8, pi/16, 3pi/16.
template <class T>
ExecutorHandle<T> make_dst2_butterfly8();

}  // namespace kelto
