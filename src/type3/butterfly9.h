// DCT-III of length 9 by the direct sum with every cosine reduced to a stored
// value; mirrored outputs share their even and odd parts, the x_1 term last.
#pragma once

#include <array>

#include "butterflies.h"

namespace kelto {

template <class T>
class Dct3Butterfly9 final : public ButterflyExecutor<T, Dct3Butterfly9<T>, 9> {
public:
    // cos, sin of pi/18, pi/9, 2pi/9, then cos(pi/6), in T.
    explicit Dct3Butterfly9(std::array<T, 7> t) : t_(t) {}

    template <class V>
    void kernel(const V (&x)[9], V (&y)[9]) const {
        const T c1 = t_[0], s1 = t_[1], c2 = t_[2], s2 = t_[3], c4 = t_[4], s4 = t_[5], c3 = t_[6];
        const V h0 = x[0] * T(0.5);
        const V h6 = x[6] * T(0.5);
        const V d = x[3] * c3;

        const V e0 = x[2] * c2 + (x[4] * c4 + ((x[8] * s1 + h0) + h6));
        const V o0 = (x[5] * s4 + x[7] * s2) + d;
        const V e1 = x[2] * T(0.5) + (((h0 - x[8] * T(0.5)) - x[6]) - x[4] * T(0.5));
        const V p = x[5] * c3 + x[7] * c3;
        const V e2 = ((h6 + (x[8] * c4 + h0)) - x[4] * c2) - x[2] * s1;
        const V o2 = (x[7] * c1 - x[5] * s2) - d;
        const V e3 = (x[4] * s1 + ((h0 - x[8] * c2) + h6)) - x[2] * c4;
        const V o3 = (x[5] * c1 - x[7] * s4) - d;

        y[0] = (o0 + e0) + x[1] * c1;
        y[8] = (e0 - o0) - x[1] * c1;
        y[1] = (e1 - p) + x[1] * c3;
        y[7] = (e1 + p) - x[1] * c3;
        y[2] = (o2 + e2) + x[1] * s4;
        y[6] = (e2 - o2) - x[1] * s4;
        y[3] = (o3 + e3) + x[1] * s2;
        y[5] = (e3 - o3) - x[1] * s2;
        y[4] = (((h0 - x[2]) + x[4]) - x[6]) + x[8];
    }

private:
    std::array<T, 7> t_;
};

extern template class Dct3Butterfly9<float>;
extern template class Dct3Butterfly9<double>;

}  // namespace kelto
