// DCT-III of length 1: the single input, halved.
#pragma once

#include <array>

#include "butterflies.h"
#include "type3/dct3_steps.h"

namespace kelto {

template <class T>
class Dct3Butterfly1 final : public ButterflyExecutor<T, Dct3Butterfly1<T>, 1> {
public:
    template <class V>
    void kernel(const V (&x)[1], V (&y)[1]) const {
        y[0] = x[0] * T(0.5);
    }
};

extern template class Dct3Butterfly1<float>;
extern template class Dct3Butterfly1<double>;

}  // namespace kelto
