// DCT-III of length 12 = 4 x 3 by prime-factor composition: 3 length-4
// kernels, then 4 length-3 kernels.
#pragma once

#include <array>

#include "butterflies.h"
#include "type3/butterfly4.h"
#include "type3/butterfly3.h"
#include "type3/prime_factor.h"

namespace kelto {

template <class T>
class Dct3Butterfly12 final : public ButterflyExecutor<T, Dct3Butterfly12<T>, 12> {
public:
    // four: (cos pi/8, sin pi/8); c = cos(pi/6); in T.
    Dct3Butterfly12(std::array<T, 2> four, T c) : first_(four), second_(c) {}

    template <class V>
    void kernel(const V (&x)[12], V (&y)[12]) const {
        dct3_pfa::compose<V, 4, 3>(x, y, first_, second_);
    }

private:
    Dct3Butterfly4<T> first_;
    Dct3Butterfly3<T> second_;
};

extern template class Dct3Butterfly12<float>;
extern template class Dct3Butterfly12<double>;

}  // namespace kelto
