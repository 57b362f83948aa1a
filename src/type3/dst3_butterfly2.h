// DST-III of length 2; the last input carries the weight 1/2.
#pragma once

#include "butterflies.h"

namespace kelto {

template <class T>
class Dst3Butterfly2 final : public ButterflyExecutor<T, Dst3Butterfly2<T>, 2> {
public:
    template <class V>
    void kernel(const V (&x)[2], V (&y)[2]) const {
        const V p = x[0] * kSqrtHalf<T>;
        const V q = x[1] * T(0.5);
        y[0] = p + q;
        y[1] = p - q;
    }
};

extern template class Dst3Butterfly2<float>;
extern template class Dst3Butterfly2<double>;

}  // namespace kelto
