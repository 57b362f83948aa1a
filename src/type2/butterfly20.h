// DCT-II of length 20 by the prime-factor split 20 = 4 * 5: five 4-point
// stages over fixed input rows, then four 5-point stages over the columns,
// with no twiddle in between; the odd outputs are sums and differences of two
// column results.
#pragma once

#include "butterflies.h"

namespace kelto {

template <class T>
class Dct2Butterfly20 final : public ButterflyExecutor<T, Dct2Butterfly20<T>, 20> {
public:
    // c8 = cos(pi/8), s8 = sin(pi/8), computed in T.
    Dct2Butterfly20(T c8, T s8) : c8_(c8), s8_(s8) {}

    template <class V>
    void kernel(const V (&x)[20], V (&y)[20]) const {
        const T h = kSqrtHalf<T>;
        const T ca = T(0.8090169943749475);   // cos(pi/5)
        const T cb = T(0.30901699437494745);  // cos(2pi/5)
        const T sa = T(0.5877852522924731);   // sin(pi/5)
        const T sb = T(0.9510565162951535);   // sin(2pi/5)
        const T c8 = c8_;
        const T s8 = s8_;

        // Row i holds the four n with 2n + 1 = +-(2i + 1) mod 10; the order
        // within a row fixes the signs of the 4-point results.
        const V rows[5][4] = {
            {x[10], x[0], x[19], x[9]},
            {x[18], x[8], x[11], x[1]},
            {x[2], x[7], x[12], x[17]},
            {x[13], x[16], x[3], x[6]},
            {x[5], x[15], x[4], x[14]},
        };
        // e[j][i]: result j of the 4-point stage of row i; (e0, e1, -e2, -e3)
        // is the 4-point DCT-II of the row.
        V e[4][5];
        for (int i = 0; i < 5; ++i) {
            const V* u = rows[i];
            const V s03 = u[0] + u[3];
            const V s12 = u[1] + u[2];
            const V d03 = u[0] - u[3];
            const V d12 = u[1] - u[2];
            e[0][i] = s03 + s12;
            e[1][i] = d03 * c8 + d12 * s8;
            e[2][i] = (s12 - s03) * h;
            e[3][i] = d12 * c8 - d03 * s8;
        }
        // f[j]: the 5-point DCT-II of column j.
        V f[4][5];
        for (int j = 0; j < 4; ++j) {
            const V* w = e[j];
            const V s13 = w[1] + w[3];
            const V d13 = w[1] - w[3];
            const V s04 = w[0] + w[4];
            const V d04 = w[0] - w[4];
            f[j][0] = (s13 + s04) + w[2];
            f[j][1] = d13 * sa + d04 * sb;
            f[j][2] = (s04 * ca - s13 * cb) - w[2];
            f[j][3] = d04 * sa - d13 * sb;
            f[j][4] = (s04 * cb - s13 * ca) + w[2];
        }

        y[0] = f[0][0];
        y[4] = f[0][1];
        y[8] = f[0][2];
        y[12] = f[0][3];
        y[16] = f[0][4];
        y[10] = f[2][0];
        y[6] = f[2][1] + f[2][4];
        y[14] = f[2][1] - f[2][4];
        y[2] = f[2][2] + f[2][3];
        y[18] = f[2][2] - f[2][3];
        y[15] = f[1][0];
        y[5] = f[3][0];
        y[1] = f[3][1] + f[1][4];
        y[9] = f[3][1] - f[1][4];
        y[3] = f[3][2] + f[1][3];
        y[13] = f[3][2] - f[1][3];
        y[7] = f[3][3] + f[1][2];
        y[17] = f[3][3] - f[1][2];
        y[11] = f[1][1] + f[3][4];
        y[19] = f[1][1] - f[3][4];
    }

private:
    T c8_;
    T s8_;
};

// The portable executor of length 20 as its cache cell builds it: c8 and s8
// from sincospi(-1/8) in T.
template <class T>
ExecutorHandle<T> make_dct2_butterfly20();

extern template class Dct2Butterfly20<float>;
extern template class Dct2Butterfly20<double>;

}  // namespace kelto
