// DCT-III of length 20 = 4 x 5 by prime-factor composition: 5 length-4
// kernels, then 4 length-5 kernels.
#pragma once

#include <array>

#include "butterflies.h"
#include "type3/butterfly4.h"
#include "type3/butterfly5.h"
#include "type3/prime_factor.h"

namespace kelto {

template <class T>
class Dct3Butterfly20 final : public ButterflyExecutor<T, Dct3Butterfly20<T>, 20> {
public:
    // five: the length-5 table (sines negative); four: (cos pi/8, sin pi/8); in T.
    Dct3Butterfly20(std::array<T, 4> five, std::array<T, 2> four) : first_(four), second_(five) {}

    template <class V>
    void kernel(const V (&x)[20], V (&y)[20]) const {
        dct3_pfa::compose<V, 4, 5>(x, y, first_, second_);
    }

private:
    Dct3Butterfly4<T> first_;
    Dct3Butterfly5<T> second_;
};

extern template class Dct3Butterfly20<float>;
extern template class Dct3Butterfly20<double>;

}  // namespace kelto
