// DCT-III of length 11 by the direct sum in mirrored pairs.
#pragma once

#include <array>

#include "butterflies.h"
#include "type3/odd_prime_butterfly.h"

namespace kelto {

template <class T>
class Dct3Butterfly11 final : public ButterflyExecutor<T, Dct3Butterfly11<T>, 11> {
public:
    // (cos, sin) of pi m / 22 for m = 1 .. 5, in T.
    explicit Dct3Butterfly11(std::array<T, 10> t) : t_(t) {}

    template <class V>
    void kernel(const V (&x)[11], V (&y)[11]) const {
        dct3_prime::kernel<T, V, 11>(x, y, t_.data());
    }

private:
    std::array<T, 10> t_;
};

extern template class Dct3Butterfly11<float>;
extern template class Dct3Butterfly11<double>;

}  // namespace kelto
