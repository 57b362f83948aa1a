// DCT-III of length 6 = 2 x 3 by prime-factor composition: three length-2
// kernels, then two length-3 kernels.
#pragma once

#include "butterflies.h"
#include "type3/butterfly2.h"
#include "type3/butterfly3.h"
#include "type3/prime_factor.h"

namespace kelto {

template <class T>
class Dct3Butterfly6 final : public ButterflyExecutor<T, Dct3Butterfly6<T>, 6> {
public:
    // c = cos(pi/6) in T.
    explicit Dct3Butterfly6(T c) : three_(c) {}

    template <class V>
    void kernel(const V (&x)[6], V (&y)[6]) const {
        dct3_pfa::compose<V, 2, 3>(x, y, two_, three_);
    }

private:
    Dct3Butterfly2<T> two_;
    Dct3Butterfly3<T> three_;
};

extern template class Dct3Butterfly6<float>;
extern template class Dct3Butterfly6<double>;

}  // namespace kelto
