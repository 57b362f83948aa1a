// Dct1Butterfly4: unnormalised DCT-I of length 4, folded around the centre
// (sums feed the even outputs, differences the odd ones). State: no constants.
#pragma once

#include <array>

#include "butterflies.h"

namespace kelto {

template <class T>
class Dct1Butterfly4 final : public ButterflyExecutor<T, Dct1Butterfly4<T>, 4> {
public:
    template <class V>
    void kernel(const V (&x)[4], V (&y)[4]) const {
        const V s0 = x[0] + x[3];
        const V d0 = x[0] - x[3];
        const V s1 = x[1] + x[2];
        const V d1 = x[1] - x[2];
        y[0] = s0 + (s1 + s1);
        y[1] = d0 + d1;
        y[2] = s0 - s1;
        y[3] = d0 - (d1 + d1);
    }
};

extern template class Dct1Butterfly4<float>;
extern template class Dct1Butterfly4<double>;

}  // namespace kelto
