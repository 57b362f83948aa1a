// DCT-III of length 10 = 2 x 5 by prime-factor composition: 5 length-2
// kernels, then 2 length-5 kernels.
#pragma once

#include <array>

#include "butterflies.h"
#include "type3/butterfly2.h"
#include "type3/butterfly5.h"
#include "type3/prime_factor.h"

namespace kelto {

template <class T>
class Dct3Butterfly10 final : public ButterflyExecutor<T, Dct3Butterfly10<T>, 10> {
public:
    // five: the length-5 table (sines negative); in T.
    Dct3Butterfly10(std::array<T, 4> five) : first_(), second_(five) {}

    template <class V>
    void kernel(const V (&x)[10], V (&y)[10]) const {
        dct3_pfa::compose<V, 2, 5>(x, y, first_, second_);
    }

private:
    Dct3Butterfly2<T> first_;
    Dct3Butterfly5<T> second_;
};

extern template class Dct3Butterfly10<float>;
extern template class Dct3Butterfly10<double>;

}  // namespace kelto
