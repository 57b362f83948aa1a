// Dct2Butterfly10: unnormalised DCT-II of length 10 as two five-point steps.
// The even outputs are the DCT-II of the folded sums; the odd outputs are the
// DCT-IV of the folded differences, obtained from a DCT-II of the differences
// weighted by cos(pi(2n+1)/4) = +-sqrt(1/2) (each difference taken in the
// order that makes the factor positive) and one sum or difference per output.
#pragma once

#include "butterflies.h"
#include "type2/dct2_steps.h"

namespace kelto {

template <class T>
class Dct2Butterfly10 final : public ButterflyExecutor<T, Dct2Butterfly10<T>, 10> {
public:
    template <class V>
    void kernel(const V (&x)[10], V (&y)[10]) const {
        const T r = kSqrtHalf<T>;
        const V s[5] = {x[0] + x[9], x[1] + x[8], x[2] + x[7], x[3] + x[6], x[4] + x[5]};
        const V w[5] = {(x[0] - x[9]) * r, (x[8] - x[1]) * r, (x[7] - x[2]) * r, (x[3] - x[6]) * r,
                        (x[4] - x[5]) * r};
        V e[5];
        V o[5];
        dct2_steps::step5<T>(s, e);
        dct2_steps::step5<T>(w, o);
        y[0] = e[0];
        y[2] = e[1];
        y[4] = e[2];
        y[6] = e[3];
        y[8] = e[4];
        y[5] = o[0];
        y[3] = o[1] + o[4];
        y[7] = o[1] - o[4];
        y[1] = o[2] + o[3];
        y[9] = o[2] - o[3];
    }
};

extern template class Dct2Butterfly10<float>;
extern template class Dct2Butterfly10<double>;

}  // namespace kelto
