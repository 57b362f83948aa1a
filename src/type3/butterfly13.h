// DCT-III of length 13 by the direct sum in mirrored pairs.
#pragma once

#include <array>

#include "butterflies.h"
#include "type3/odd_prime_butterfly.h"

namespace kelto {

template <class T>
class Dct3Butterfly13 final : public ButterflyExecutor<T, Dct3Butterfly13<T>, 13> {
public:
    // (cos, sin) of pi m / 26 for m = 1 .. 6, in T.
    explicit Dct3Butterfly13(std::array<T, 12> t) : t_(t) {}

    template <class V>
    void kernel(const V (&x)[13], V (&y)[13]) const {
        dct3_prime::kernel<T, V, 13>(x, y, t_.data());
    }

private:
    std::array<T, 12> t_;
};

extern template class Dct3Butterfly13<float>;
extern template class Dct3Butterfly13<double>;

}  // namespace kelto
