// DCT-III of length 18 = 2 x 9 by prime-factor composition: 9 length-2
// kernels, then 2 length-9 kernels.
#pragma once

#include <array>

#include "butterflies.h"
#include "type3/butterfly2.h"
#include "type3/butterfly9.h"
#include "type3/prime_factor.h"

namespace kelto {

template <class T>
class Dct3Butterfly18 final : public ButterflyExecutor<T, Dct3Butterfly18<T>, 18> {
public:
    // nine: the length-9 table; in T.
    Dct3Butterfly18(std::array<T, 7> nine) : first_(), second_(nine) {}

    template <class V>
    void kernel(const V (&x)[18], V (&y)[18]) const {
        dct3_pfa::compose<V, 2, 9>(x, y, first_, second_);
    }

private:
    Dct3Butterfly2<T> first_;
    Dct3Butterfly9<T> second_;
};

extern template class Dct3Butterfly18<float>;
extern template class Dct3Butterfly18<double>;

}  // namespace kelto
