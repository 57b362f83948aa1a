// Dct1Butterfly2: unnormalised DCT-I of length 2, folded around the centre
// (sums feed the even outputs, differences the odd ones). State: no constants.
#pragma once

#include <array>

#include "butterflies.h"

namespace kelto {

template <class T>
class Dct1Butterfly2 final : public ButterflyExecutor<T, Dct1Butterfly2<T>, 2> {
public:
    template <class V>
    void kernel(const V (&x)[2], V (&y)[2]) const {
        y[0] = x[0] + x[1];
        y[1] = x[0] - x[1];
    }
};

extern template class Dct1Butterfly2<float>;
extern template class Dct1Butterfly2<double>;

}  // namespace kelto
