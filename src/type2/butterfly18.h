// DCT-II of length 18: the length-9 kernel on the folded sums gives the even
// outputs; on the folded differences weighted by cos(pi (2n + 1)/4) it gives
// the odd outputs, which are a DCT-IV of length 9, as sums and differences.
#pragma once

#include "butterflies.h"
#include "type2/butterfly9.h"

namespace kelto {

template <class T>
class Dct2Butterfly18 final : public ButterflyExecutor<T, Dct2Butterfly18<T>, 18> {
public:
    template <class V>
    void kernel(const V (&x)[18], V (&y)[18]) const {
        const T h = kSqrtHalf<T>;
        V u[9];
        V v[9];
        for (int n = 0; n < 9; ++n) u[n] = x[n] + x[17 - n];
        // Sign of cos(pi (2n + 1)/4): + for n = 0, 3, 4, 7, 8; - for 1, 2, 5, 6.
        v[0] = (x[0] - x[17]) * h;
        v[1] = (x[16] - x[1]) * h;
        v[2] = (x[15] - x[2]) * h;
        v[3] = (x[3] - x[14]) * h;
        v[4] = (x[4] - x[13]) * h;
        v[5] = (x[12] - x[5]) * h;
        v[6] = (x[11] - x[6]) * h;
        v[7] = (x[7] - x[10]) * h;
        v[8] = (x[8] - x[9]) * h;

        V uu[9];
        V vv[9];
        inner_.kernel(u, uu);
        inner_.kernel(v, vv);

        for (int k = 0; k < 9; ++k) y[2 * k] = uu[k];
        y[9] = vv[0];
        for (int j = 1; j <= 4; ++j) {
            y[9 - 2 * j] = vv[j] + vv[9 - j];
            y[9 + 2 * j] = vv[j] - vv[9 - j];
        }
    }

private:
    Dct2Butterfly9<T> inner_;
};

extern template class Dct2Butterfly18<float>;
extern template class Dct2Butterfly18<double>;

}  // namespace kelto
