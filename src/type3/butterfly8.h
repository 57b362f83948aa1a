// DCT-III of length 8: one split-radix step over the length-4 kernel and two
// length-2 kernels.
#pragma once

#include <array>

#include "butterflies.h"
#include "type3/dct3_steps.h"

namespace kelto {

template <class T>
class Dct3Butterfly8 final : public ButterflyExecutor<T, Dct3Butterfly8<T>, 8> {
public:
    // Pairs tw(1/16), tw(3/16), tw(1/8), cosine first.
    explicit Dct3Butterfly8(std::array<T, 6> t) : t_(t) {}

    template <class V>
    void kernel(const V (&x)[8], V (&y)[8]) const {
        dct3_steps::k8<T>(x, y, t_.data());
    }

private:
    std::array<T, 6> t_;
};

extern template class Dct3Butterfly8<float>;
extern template class Dct3Butterfly8<double>;

}  // namespace kelto
