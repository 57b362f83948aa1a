// Dct1Butterfly6: unnormalised DCT-I of length 6, folded around the centre
// (sums feed the even outputs, differences the odd ones). State: 2cos(pi/5)
// and 2cos(2pi/5), the golden ratio and its inverse, as fixed values.
#pragma once

#include <array>

#include "butterflies.h"

namespace kelto {

template <class T>
class Dct1Butterfly6 final : public ButterflyExecutor<T, Dct1Butterfly6<T>, 6> {
public:
    explicit Dct1Butterfly6(std::array<T, 2> twiddles) : tw_(twiddles) {}

    const std::array<T, 2>& twiddles() const { return tw_; }

    template <class V>
    void kernel(const V (&x)[6], V (&y)[6]) const {
        const T c0 = tw_[0];
        const T c1 = tw_[1];
        const V s0 = x[0] + x[5];
        const V d0 = x[0] - x[5];
        const V s1 = x[1] + x[4];
        const V d1 = x[1] - x[4];
        const V s2 = x[2] + x[3];
        const V d2 = x[2] - x[3];
        const V a = s1 + s2;
        const V b = d2 - d1;
        y[0] = s0 + (a + a);
        y[1] = (d0 + c0 * d1) + c1 * d2;
        y[2] = (s0 + c1 * s1) - c0 * s2;
        y[3] = (d0 - c1 * d1) - c0 * d2;
        y[4] = (s0 - c0 * s1) + c1 * s2;
        y[5] = d0 + (b + b);
    }

private:
    std::array<T, 2> tw_;
};

extern template class Dct1Butterfly6<float>;
extern template class Dct1Butterfly6<double>;

}  // namespace kelto
