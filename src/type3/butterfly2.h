// DCT-III of length 2.
#pragma once

#include <array>

#include "butterflies.h"
#include "type3/dct3_steps.h"

namespace kelto {

// Holds no table, so it is default-constructed, as the length-6 and length-18 composites do with
// their length-2 member.
template <class T>
class Dct3Butterfly2 final : public ButterflyExecutor<T, Dct3Butterfly2<T>, 2> {
public:
    template <class V>
    void kernel(const V (&x)[2], V (&y)[2]) const {
        dct3_steps::k2<T>(x[0], x[1], y[0], y[1]);
    }
};

extern template class Dct3Butterfly2<float>;
extern template class Dct3Butterfly2<double>;

}  // namespace kelto
