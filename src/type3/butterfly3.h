// DCT-III of length 3 by the direct sum, outputs formed as a mirrored pair.
#pragma once

#include "butterflies.h"

namespace kelto {

template <class T>
class Dct3Butterfly3 final : public ButterflyExecutor<T, Dct3Butterfly3<T>, 3> {
public:
    // c1 = cos(pi/6) in T.
    explicit Dct3Butterfly3(T c1) : c1_(c1) {}

    template <class V>
    void kernel(const V (&x)[3], V (&y)[3]) const {
        const V h0 = x[0] * T(0.5);
        const V g = x[2] * T(0.5) + h0;
        const V f = x[1] * c1_;
        y[0] = f + g;
        y[1] = h0 - x[2];
        y[2] = g - f;
    }

private:
    T c1_;
};

extern template class Dct3Butterfly3<float>;
extern template class Dct3Butterfly3<double>;

}  // namespace kelto
