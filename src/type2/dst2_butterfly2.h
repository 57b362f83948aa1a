// Dst2Butterfly2: unnormalised DST-II of length 2,
// y[k] = sum_n x[n] sin(pi (n + 1/2)(k + 1)/N). Stateless; the DST-II planner
// builds one at each request.
#pragma once

#include "butterflies.h"

namespace kelto {

template <class T>
class Dst2Butterfly2 final : public ButterflyExecutor<T, Dst2Butterfly2<T>, 2> {
public:
    template <class V>
    void kernel(const V (&x)[2], V (&y)[2]) const {
        y[0] = (x[0] + x[1]) * kSqrtHalf<T>;
        y[1] = x[0] - x[1];
    }
};

extern template class Dst2Butterfly2<float>;
extern template class Dst2Butterfly2<double>;

}  // namespace kelto
