// DST-III of length 16: the split scheme over the length-8 scheme on the odd
// inputs and two folded quarter transforms of the even ones.
#pragma once

#include <array>

#include "butterflies.h"
#include "type3/dst3_pairs.h"

namespace kelto {

template <class T>
class Dst3Butterfly16 final : public ButterflyExecutor<T, Dst3Butterfly16<T>, 16> {
public:
    // In T: rotation pairs tw(1/32) .. tw(7/32), tw(1/8) of the second
    // folded quarter, tw(1/8) of the first, then the six values of the length-8 half.
    explicit Dst3Butterfly16(std::array<T, 18> t) : t_(t) {}

    template <class V>
    void kernel(const V (&x)[16], V (&y)[16]) const {
        dst3_pairs::kernel<T, V, 16>(x, t_.data(), y);
    }

private:
    std::array<T, 18> t_;
};

extern template class Dst3Butterfly16<float>;
extern template class Dst3Butterfly16<double>;

}  // namespace kelto
