// DST-III of length 4: the length-2 arithmetic on the odd inputs, one rotation
// by pi/8 of the even ones. Odd outputs are formed as -(a + b), so zeros there
// come out negative.
#pragma once

#include <array>

#include "butterflies.h"
#include "type3/dst3_pairs.h"

namespace kelto {

template <class T>
class Dst3Butterfly4 final : public ButterflyExecutor<T, Dst3Butterfly4<T>, 4> {
public:
    // (cos pi/8, sin pi/8) in T.
    explicit Dst3Butterfly4(std::array<T, 2> t) : t_(t) {}

    template <class V>
    void kernel(const V (&x)[4], V (&y)[4]) const {
        dst3_pairs::kernel<T, V, 4>(x, t_.data(), y);
    }

private:
    std::array<T, 2> t_;
};

extern template class Dst3Butterfly4<float>;
extern template class Dst3Butterfly4<double>;

}  // namespace kelto
