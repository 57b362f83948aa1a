// DST-III of length 8: the split scheme over the length-4 scheme on the odd
// inputs and two folded quarter transforms of the even ones.
#pragma once

#include <array>

#include "butterflies.h"
#include "type3/dst3_pairs.h"

namespace kelto {

template <class T>
class Dst3Butterfly8 final : public ButterflyExecutor<T, Dst3Butterfly8<T>, 8> {
public:
    // In T: rotation pairs tw(1/16), tw(3/16), then the half's tw(1/8).
    explicit Dst3Butterfly8(std::array<T, 6> t) : t_(t) {}

    template <class V>
    void kernel(const V (&x)[8], V (&y)[8]) const {
        dst3_pairs::kernel<T, V, 8>(x, t_.data(), y);
    }

private:
    std::array<T, 6> t_;
};

extern template class Dst3Butterfly8<float>;
extern template class Dst3Butterfly8<double>;

}  // namespace kelto
