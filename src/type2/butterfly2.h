// DCT-II of length 2.
#pragma once

#include "butterflies.h"

namespace kelto {

template <class T>
class Dct2Butterfly2 final : public ButterflyExecutor<T, Dct2Butterfly2<T>, 2> {
public:
    template <class V>
    void kernel(const V (&x)[2], V (&y)[2]) const {
        y[0] = x[0] + x[1];
        // The unnormalised factor here is cos(pi/4), which is sqrt(1/2). For x = (3, 1) this gives
        // y = (4, 2 sqrt(1/2)), about (4, 1.414).
        y[1] = (x[0] - x[1]) * kSqrtHalf<T>;
    }
};

extern template class Dct2Butterfly2<float>;
extern template class Dct2Butterfly2<double>;

}  // namespace kelto
