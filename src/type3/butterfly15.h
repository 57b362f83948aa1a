// DCT-III of length 15 = 3 x 5 by prime-factor composition: five length-3
// kernels, then three length-5 kernels.
#pragma once

#include <array>

#include "butterflies.h"
#include "type3/butterfly3.h"
#include "type3/butterfly5.h"
#include "type3/prime_factor.h"

namespace kelto {

template <class T>
class Dct3Butterfly15 final : public ButterflyExecutor<T, Dct3Butterfly15<T>, 15> {
public:
    // five: the length-5 table (sines negative); c = cos(pi/6); in T.
    Dct3Butterfly15(std::array<T, 4> five, T c) : five_(five), three_(c) {}

    template <class V>
    void kernel(const V (&x)[15], V (&y)[15]) const {
        dct3_pfa::compose<V, 3, 5>(x, y, three_, five_);
    }

private:
    Dct3Butterfly5<T> five_;
    Dct3Butterfly3<T> three_;
};

extern template class Dct3Butterfly15<float>;
extern template class Dct3Butterfly15<double>;

}  // namespace kelto
