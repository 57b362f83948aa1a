// Dct1Butterfly9: unnormalised DCT-I of length 9, folded around the centre
// (sums feed the even outputs, differences the odd ones). State: 2cos(pi/8)
// and 2cos(3pi/8); sqrt(2) is a literal.
#pragma once

#include <array>

#include "butterflies.h"

namespace kelto {

template <class T>
class Dct1Butterfly9 final : public ButterflyExecutor<T, Dct1Butterfly9<T>, 9> {
public:
    explicit Dct1Butterfly9(std::array<T, 2> twiddles) : tw_(twiddles) {}

    const std::array<T, 2>& twiddles() const { return tw_; }

    // Uses the same fold as the length-17 kernel, with angles pi jk/8: odd k use the differences,
    // and even k use the sums plus the centre as ±2m. All-ones input gives y0 = 16.
    template <class V>
    void kernel(const V (&x)[9], V (&y)[9]) const {
        const T r2 = T(1.4142135623730951);
        const T c0 = tw_[0];
        const T c1 = tw_[1];
        const V s0 = x[0] + x[8];
        const V d0 = x[0] - x[8];
        const V s1 = x[1] + x[7];
        const V d1 = x[1] - x[7];
        const V s2 = x[2] + x[6];
        const V d2 = x[2] - x[6];
        const V s3 = x[3] + x[5];
        const V d3 = x[3] - x[5];
        const V m = x[4];
        const V m2 = m + m;
        // sm = s0 - 2m serves k = 2 and 6, where the centre's cosine is -1.
        const V sm = s0 - m2;
        const V a = ((s1 + s2) + s3) + m;
        const V b = ((s2 + m) - s1) - s3;
        // At odd k, 2cos(pi 2k/8) is ±sqrt(2). At k = 2 and 6, s1 and s3 meet ±sqrt(2) while s2
        // meets zero, so these three products are formed once and shared.
        const V pd2 = r2 * d2;
        const V ps1 = r2 * s1;
        const V ps3 = r2 * s3;
        y[0] = s0 + (a + a);
        y[1] = ((d0 + c0 * d1) + pd2) + c1 * d3;
        y[2] = (sm + ps1) - ps3;
        y[3] = ((d0 + c1 * d1) - pd2) - c0 * d3;
        y[4] = (s0 + m2) - (s2 + s2);
        y[5] = ((d0 - c1 * d1) - pd2) + c0 * d3;
        y[6] = (sm - ps1) + ps3;
        y[7] = ((d0 - c0 * d1) + pd2) - c1 * d3;
        y[8] = s0 + (b + b);
    }

private:
    std::array<T, 2> tw_;
};

extern template class Dct1Butterfly9<float>;
extern template class Dct1Butterfly9<double>;

}  // namespace kelto
