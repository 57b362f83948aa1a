// DCT-III of length 16: one split-radix step over the length-8 kernel and two
// length-4 kernels.
#pragma once

#include <array>

#include "butterflies.h"
#include "type3/dct3_steps.h"

namespace kelto {

template <class T>
class Dct3Butterfly16 final : public ButterflyExecutor<T, Dct3Butterfly16<T>, 16> {
public:
    // Pairs tw(1/32), tw(3/32), tw(5/32), tw(7/32), tw(1/8), tw(1/8), tw(1/16),
    // tw(3/16), tw(1/8), cosine first.
    explicit Dct3Butterfly16(std::array<T, 18> t) : t_(t) {}

    template <class V>
    void kernel(const V (&x)[16], V (&y)[16]) const {
        dct3_steps::k16<T>(x, y, t_.data());
    }

private:
    std::array<T, 18> t_;
};

extern template class Dct3Butterfly16<float>;
extern template class Dct3Butterfly16<double>;

}  // namespace kelto
