// DCT-III of length 4: the length-2 kernel on the even inputs, one rotation
// by pi/8 of the odd ones.
#pragma once

#include <array>

#include "butterflies.h"
#include "type3/dct3_steps.h"

namespace kelto {

template <class T>
class Dct3Butterfly4 final : public ButterflyExecutor<T, Dct3Butterfly4<T>, 4> {
public:
    // (cos pi/8, sin pi/8) in T.
    explicit Dct3Butterfly4(std::array<T, 2> t) : t_(t) {}

    template <class V>
    void kernel(const V (&x)[4], V (&y)[4]) const {
        dct3_steps::k4<T>(x, y, t_[0], t_[1]);
    }

private:
    std::array<T, 2> t_;
};

extern template class Dct3Butterfly4<float>;
extern template class Dct3Butterfly4<double>;

}  // namespace kelto
