// DCT-III of length 14 = 2 x 7 by prime-factor composition: 7 length-2
// kernels, then 2 length-7 kernels.
#pragma once

#include <array>

#include "butterflies.h"
#include "type3/butterfly2.h"
#include "type3/butterfly7.h"
#include "type3/prime_factor.h"

namespace kelto {

template <class T>
class Dct3Butterfly14 final : public ButterflyExecutor<T, Dct3Butterfly14<T>, 14> {
public:
    // seven: the length-7 table; in T.
    Dct3Butterfly14(std::array<T, 6> seven) : first_(), second_(seven) {}

    template <class V>
    void kernel(const V (&x)[14], V (&y)[14]) const {
        dct3_pfa::compose<V, 2, 7>(x, y, first_, second_);
    }

private:
    Dct3Butterfly2<T> first_;
    Dct3Butterfly7<T> second_;
};

extern template class Dct3Butterfly14<float>;
extern template class Dct3Butterfly14<double>;

}  // namespace kelto
