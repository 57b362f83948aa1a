// Dct1Butterfly8: unnormalised DCT-I of length 8, folded around the centre
// (sums feed the even outputs, differences the odd ones). State: 2cos(k pi/7)
// for k = 1..4, kept apart although 2cos(4pi/7) = -2cos(3pi/7).
#pragma once

#include <array>

#include "butterflies.h"

namespace kelto {

template <class T>
class Dct1Butterfly8 final : public ButterflyExecutor<T, Dct1Butterfly8<T>, 8> {
public:
    explicit Dct1Butterfly8(std::array<T, 4> twiddles) : tw_(twiddles) {}

    const std::array<T, 4>& twiddles() const { return tw_; }

    template <class V>
    void kernel(const V (&x)[8], V (&y)[8]) const {
        const T c0 = tw_[0];
        const T c1 = tw_[1];
        const T c2 = tw_[2];
        const T c3 = tw_[3];
        const V s0 = x[0] + x[7];
        const V d0 = x[0] - x[7];
        const V s1 = x[1] + x[6];
        const V d1 = x[1] - x[6];
        const V s2 = x[2] + x[5];
        const V d2 = x[2] - x[5];
        const V s3 = x[3] + x[4];
        const V d3 = x[3] - x[4];
        const V a = (s1 + s2) + s3;
        const V b = (d1 - d2) + d3;
        y[0] = s0 + (a + a);
        y[1] = ((d0 + c0 * d1) + c1 * d2) + c2 * d3;
        y[2] = ((s0 + c1 * s1) + c3 * s2) - c0 * s3;
        y[3] = ((d0 + c2 * d1) - c0 * d2) - c1 * d3;
        y[4] = ((s0 + c3 * s1) - c0 * s2) + c1 * s3;
        y[5] = ((d0 - c1 * d1) + c3 * d2) + c0 * d3;
        y[6] = ((s0 - c0 * s1) + c1 * s2) - c2 * s3;
        y[7] = d0 - (b + b);
    }

private:
    std::array<T, 4> tw_;
};

extern template class Dct1Butterfly8<float>;
extern template class Dct1Butterfly8<double>;

// A new butterfly at every call; its constants are computed here.
template <class T>
ExecutorHandle<T> make_dct1_butterfly8();

}  // namespace kelto
