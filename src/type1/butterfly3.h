// Dct1Butterfly3: unnormalised DCT-I of length 3, folded around the centre
// (sums feed the even outputs, differences the odd ones). State: no constants.
#pragma once

#include <array>

#include "butterflies.h"

namespace kelto {

template <class T>
class Dct1Butterfly3 final : public ButterflyExecutor<T, Dct1Butterfly3<T>, 3> {
public:
    template <class V>
    void kernel(const V (&x)[3], V (&y)[3]) const {
        const V s0 = x[0] + x[2];
        const V m2 = x[1] + x[1];
        y[0] = s0 + m2;
        y[1] = x[0] - x[2];
        y[2] = s0 - m2;
    }
};

extern template class Dct1Butterfly3<float>;
extern template class Dct1Butterfly3<double>;

}  // namespace kelto
