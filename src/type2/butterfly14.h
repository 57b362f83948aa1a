// Dct2Butterfly14: unnormalised DCT-II of length 14 as two seven-point steps,
// split like length 10: the DCT-II of the folded sums gives the even outputs,
// the DCT-II of the differences weighted by +sqrt(1/2) gives the odd ones
// after one sum or difference each.
#pragma once

#include "butterflies.h"
#include "type2/dct2_steps.h"

namespace kelto {

template <class T>
class Dct2Butterfly14 final : public ButterflyExecutor<T, Dct2Butterfly14<T>, 14> {
public:
    template <class V>
    void kernel(const V (&x)[14], V (&y)[14]) const {
        const T r = kSqrtHalf<T>;
        const V s[7] = {x[0] + x[13], x[1] + x[12], x[2] + x[11], x[3] + x[10],
                        x[4] + x[9],  x[5] + x[8],  x[6] + x[7]};
        const V w[7] = {(x[0] - x[13]) * r, (x[12] - x[1]) * r, (x[11] - x[2]) * r, (x[3] - x[10]) * r,
                        (x[4] - x[9]) * r,  (x[8] - x[5]) * r,  (x[7] - x[6]) * r};
        V e[7];
        V o[7];
        dct2_steps::step7<T>(s, e);
        dct2_steps::step7<T>(w, o);
        y[0] = e[0];
        y[2] = e[1];
        y[4] = e[2];
        y[6] = e[3];
        y[8] = e[4];
        y[10] = e[5];
        y[12] = e[6];
        y[7] = o[0];
        y[5] = o[1] + o[6];
        y[9] = o[1] - o[6];
        y[3] = o[2] + o[5];
        y[11] = o[2] - o[5];
        y[1] = o[3] + o[4];
        y[13] = o[3] - o[4];
    }
};

extern template class Dct2Butterfly14<float>;
extern template class Dct2Butterfly14<double>;

}  // namespace kelto
