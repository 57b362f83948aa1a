// DCT-III of length 7 by the direct sum in mirrored pairs.
#pragma once

#include <array>

#include "butterflies.h"
#include "type3/odd_prime_butterfly.h"

namespace kelto {

template <class T>
class Dct3Butterfly7 final : public ButterflyExecutor<T, Dct3Butterfly7<T>, 7> {
public:
    // (cos, sin) of pi m / 14 for m = 1 .. 3, in T.
    explicit Dct3Butterfly7(std::array<T, 6> t) : t_(t) {}

    template <class V>
    void kernel(const V (&x)[7], V (&y)[7]) const {
        dct3_prime::kernel<T, V, 7>(x, y, t_.data());
    }

private:
    std::array<T, 6> t_;
};

extern template class Dct3Butterfly7<float>;
extern template class Dct3Butterfly7<double>;

}  // namespace kelto
