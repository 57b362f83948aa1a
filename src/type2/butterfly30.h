// Dct2Butterfly30: unnormalised DCT-II of length 30 as a 5 x 2 x 3
// prime-factor kernel. The inputs are placed in a 5 x 2 x 3 array by their
// odd indices 2n + 1 modulo 20, 8 and 12; six 5-point, fifteen 2-point and ten
// 3-point DCT-IIs transform it axis by axis with no twiddle in between, and
// sums and differences of the coefficients give the outputs.
#pragma once

#include "butterflies.h"

namespace kelto {

template <class T>
class Dct2Butterfly30 final : public ButterflyExecutor<T, Dct2Butterfly30<T>, 30> {
public:
    // Holds cos(pi/6), the nearest value of T (the shared f32 value in f32).
    Dct2Butterfly30();

    template <class V>
    void kernel(const V (&x)[30], V (&y)[30]) const {
        const T c1 = static_cast<T>(0.9510565162951535);
        const T c2 = static_cast<T>(0.8090169943749475);
        const T c3 = static_cast<T>(0.5877852522924731);
        const T c4 = static_cast<T>(0.30901699437494745);
        const T r = static_cast<T>(0.7071067811865476);
        const T half = T(0.5);
        const T s3 = sqrt3_half_;

        // Column (b, c) lists the inputs of a = 0 .. 4.
        static constexpr int kColumns[2][3][5] = {
            {{0, 11, 12, 23, 24}, {19, 28, 7, 16, 4}, {20, 8, 27, 3, 15}},
            {{29, 18, 17, 6, 5}, {10, 1, 22, 13, 25}, {9, 21, 2, 26, 14}},
        };
        V u[5][2][3];
        for (int b = 0; b < 2; ++b) {
            for (int c = 0; c < 3; ++c) {
                const int* col = kColumns[b][c];
                const V& w0 = x[col[0]];
                const V& w1 = x[col[1]];
                const V& w2 = x[col[2]];
                const V& w3 = x[col[3]];
                const V& w4 = x[col[4]];
                const V s04 = w0 + w4;
                const V s13 = w1 + w3;
                const V d04 = w0 - w4;
                const V d13 = w1 - w3;
                u[0][b][c] = (s13 + s04) + w2;
                u[1][b][c] = d13 * c3 + d04 * c1;
                u[2][b][c] = (s04 * c2 - s13 * c4) - w2;
                u[3][b][c] = d04 * c3 - d13 * c1;
                u[4][b][c] = (s04 * c4 - s13 * c2) + w2;
            }
        }
        V z[5][2][3];
        for (int f = 0; f < 5; ++f) {
            V v[2][3];
            for (int c = 0; c < 3; ++c) {
                v[0][c] = u[f][0][c] + u[f][1][c];
                v[1][c] = (u[f][0][c] - u[f][1][c]) * r;
            }
            for (int g = 0; g < 2; ++g) {
                const V t = v[g][0] + v[g][2];
                z[f][g][0] = t + v[g][1];
                z[f][g][1] = (v[g][0] - v[g][2]) * s3;
                z[f][g][2] = t * half - v[g][1];
            }
        }
        V E[5];
        V D[5];
        for (int f = 1; f < 5; ++f) {
            E[f] = z[f][1][1] + z[f][1][2];
            D[f] = z[f][1][1] - z[f][1][2];
        }
        y[0] = z[0][0][0];
        y[1] = E[1] + D[4];
        y[2] = z[2][0][1] + z[3][0][2];
        y[3] = z[2][1][0] + z[3][1][0];
        y[4] = z[1][0][1] + z[4][0][2];
        y[5] = z[0][1][1] + z[0][1][2];
        y[6] = z[1][0][0];
        y[7] = E[2] + D[3];
        y[8] = z[3][0][1] + z[2][0][2];
        y[9] = z[1][1][0] + z[4][1][0];
        y[10] = z[0][0][1];
        y[11] = E[1] - D[4];
        y[12] = z[2][0][0];
        y[13] = D[2] + E[3];
        y[14] = z[1][0][2] + z[4][0][1];
        y[15] = z[0][1][0];
        y[16] = z[1][0][1] - z[4][0][2];
        y[17] = E[2] - D[3];
        y[18] = z[3][0][0];
        y[19] = D[1] + E[4];
        y[20] = z[0][0][2];
        y[21] = z[1][1][0] - z[4][1][0];
        y[22] = z[2][0][1] - z[3][0][2];
        y[23] = E[3] - D[2];
        y[24] = z[4][0][0];
        y[25] = z[0][1][1] - z[0][1][2];
        y[26] = z[1][0][2] - z[4][0][1];
        y[27] = z[2][1][0] - z[3][1][0];
        y[28] = z[3][0][1] - z[2][0][2];
        y[29] = E[4] - D[1];
    }

private:
    T sqrt3_half_;
};

extern template class Dct2Butterfly30<float>;
extern template class Dct2Butterfly30<double>;

}  // namespace kelto
