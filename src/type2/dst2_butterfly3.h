// Dst2Butterfly3: unnormalised DST-II of length 3. Stateless; the DST-II
// planner builds one at each request.
#pragma once

#include "butterflies.h"

namespace kelto {

template <class T>
class Dst2Butterfly3 final : public ButterflyExecutor<T, Dst2Butterfly3<T>, 3> {
public:
    template <class V>
    void kernel(const V (&x)[3], V (&y)[3]) const {
        const T half = T(0.5);
        const T q = static_cast<T>(0.8660254037844386);  // sqrt(3)/2
        const V a0 = x[0] + x[2];
        const V d0 = x[0] - x[2];
        y[0] = a0 * half + x[1];
        y[1] = d0 * q;
        y[2] = (x[0] - x[1]) + x[2];
    }
};

extern template class Dst2Butterfly3<float>;
extern template class Dst2Butterfly3<double>;

}  // namespace kelto
