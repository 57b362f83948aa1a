// Dct7Butterfly8: unnormalised DCT-VII of length 8 (x0 weighted one half).
// State: cos(j pi/15) for j = 1..7, computed in f64 (narrowed for f32).
#pragma once

#include <array>

#include "butterflies.h"

namespace kelto {

template <class T>
class Dct7Butterfly8 final : public ButterflyExecutor<T, Dct7Butterfly8<T>, 8> {
public:
    explicit Dct7Butterfly8(std::array<T, 7> twiddles) : tw_(twiddles) {}

    const std::array<T, 7>& twiddles() const { return tw_; }

    template <class V>
    void kernel(const V (&x)[8], V (&y)[8]) const {
        const T c1 = tw_[0];
        const T c2 = tw_[1];
        const T c3 = tw_[2];
        const T c4 = tw_[3];
        const T c5 = tw_[4];
        const T c6 = tw_[5];
        const T c7 = tw_[6];
        const V g = T(0.5) * x[0];
        const V p = c3 * x[3] + c6 * x[6];
        const V q = (-c6) * x[3] - c3 * x[6];
        const V d = x[6] - x[3];
        const V f = c5 * x[5];
        const V a = x[1] - x[4];
        const V b = x[2] - x[7];
        y[0] = (((((g + c1 * x[1]) + c2 * x[2]) + c4 * x[4]) + c7 * x[7]) + p) + f;
        y[1] = (((c3 * a + g) + c6 * b) + q) - x[5];
        y[2] = ((c5 * (((x[1] + x[7]) - x[2]) - x[4]) + g) + d) + f;
        y[3] = (((((g - c1 * x[2]) + c2 * x[4]) - c4 * x[7]) + c7 * x[1]) + q) + f;
        y[4] = (((g - c3 * b) - c6 * a) + p) - x[5];
        y[5] = (((((g - c1 * x[4]) - c2 * x[7]) - c4 * x[1]) - c7 * x[2]) + p) + f;
        y[6] = (((((g + c1 * x[7]) - c2 * x[1]) + c4 * x[2]) - c7 * x[4]) + q) + f;
        y[7] = (((((g + x[2]) + x[4]) - x[1]) - x[7]) + d) - x[5];
    }

private:
    std::array<T, 7> tw_;
};

extern template class Dct7Butterfly8<float>;
extern template class Dct7Butterfly8<double>;

// A new butterfly at every call; its constants are computed here.
template <class T>
ExecutorHandle<T> make_dct7_butterfly8();

}  // namespace kelto
