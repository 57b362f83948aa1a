// Dct2Butterfly48: unnormalised DCT-II of length 48 as a 3 x 16 prime-factor
// kernel: sixteen three-point butterflies over input triples, three length-16
// split-radix transforms of their sums, half-sum differences and scaled
// differences, and sums and differences that place the results; no twiddle
// stands between the stages.
#pragma once

#include <array>

#include "butterflies.h"

namespace kelto {

template <class T>
class Dct2Butterfly48 final : public ButterflyExecutor<T, Dct2Butterfly48<T>, 48> {
public:
    // Pairs (cos, sin) of pi times 1/8, 1/16, 3/16, 1/8, 1/32, 3/32, 5/32,
    // 7/32, then cos(pi/6), all from sincospi in T.
    Dct2Butterfly48();

    template <class V>
    void kernel(const V (&x)[48], V (&y)[48]) const {
        // Triple m holds the positions m, 31 - m and 32 + m as (a, b, c): a is
        // the one whose 2n + 1 is a multiple of 3; the order of b and c fixes
        // the sign of the scaled difference.
        static constexpr int kTriples[16][3] = {
            {31, 0, 32}, {1, 30, 33},  {34, 29, 2}, {28, 35, 3}, {4, 36, 27},  {37, 5, 26},
            {25, 6, 38}, {7, 24, 39},  {40, 23, 8}, {22, 41, 9}, {10, 42, 21}, {43, 11, 20},
            {19, 12, 44}, {13, 18, 45}, {46, 17, 14}, {16, 47, 15},
        };
        const T h = st_[16];
        V u[16];
        V v[16];
        V w[16];
        for (int m = 0; m < 16; ++m) {
            const V& xa = x[kTriples[m][0]];
            const V& xb = x[kTriples[m][1]];
            const V& xc = x[kTriples[m][2]];
            const V t = xb + xc;
            u[m] = t + xa;
            v[m] = t * T(0.5) - xa;
            w[m] = (xb - xc) * h;
        }
        V du[16];
        V dv[16];
        V dw[16];
        dct16(u, du);
        dct16(v, dv);
        dct16(w, dw);
        for (int i = 0; i < 16; ++i) y[3 * i] = du[i];
        y[32] = dv[0];
        y[16] = dw[0];
        for (int i = 1; i < 16; ++i) {
            y[i < 11 ? 32 - 3 * i : 3 * i - 32] = dv[i] + dw[16 - i];
            if (i <= 5)
                y[32 + 3 * i] = dv[i] - dw[16 - i];
            else
                y[64 - 3 * i] = dw[16 - i] - dv[i];
        }
    }

private:
    // Length-16 split-radix DCT-II with the sign changes of the recursion
    // folded into the orientation of its subtractions.
    template <class V>
    void dct16(const V (&v)[16], V (&X)[16]) const {
        const T* k = st_.data();
        const T r = kSqrtHalf<T>;
        V e[8];
        V o[8];
        for (int i = 0; i < 8; ++i) {
            e[i] = v[i] + v[15 - i];
            o[i] = v[i] - v[15 - i];
        }
        V f[4];
        V d[4];
        for (int i = 0; i < 4; ++i) {
            f[i] = e[i] + e[7 - i];
            d[i] = e[i] - e[7 - i];
        }

        const V g0 = f[0] + f[3];
        const V g1 = f[1] + f[2];
        const V g2 = f[0] - f[3];
        const V g3 = f[2] - f[1];
        X[0] = g1 + g0;
        X[8] = (g0 - g1) * r;
        X[4] = g2 * k[0] - g3 * k[1];
        X[12] = g2 * k[1] + g3 * k[0];

        const V p0 = d[0] * k[2] + d[3] * k[3];
        const V p1 = d[3] * k[2] - d[0] * k[3];
        const V q0 = d[1] * k[4] + d[2] * k[5];
        const V q1 = d[2] * k[4] - d[1] * k[5];
        X[2] = p0 + q0;
        X[14] = q1 - p1;
        const V p2 = (p0 - q0) * r;
        const V q2 = (p1 + q1) * r;
        X[6] = p2 - q2;
        X[10] = q2 + p2;

        V phi[4];
        V psi[4];
        for (int i = 0; i < 4; ++i) {
            const T c = k[8 + 2 * i];
            const T s = k[9 + 2 * i];
            phi[i] = o[i] * c + o[7 - i] * s;
            psi[i] = o[7 - i] * c - o[i] * s;
        }
        const V a0 = phi[0] + phi[3];
        const V a1 = phi[0] - phi[3];
        const V a2 = phi[2] + phi[1];
        const V a3 = phi[2] - phi[1];
        const V b0 = psi[3] + psi[0];
        const V b1 = psi[3] - psi[0];
        const V b2 = psi[1] + psi[2];
        const V b3 = psi[1] - psi[2];

        const V r0 = a1 * k[0] - a3 * k[1];
        const V r1 = a3 * k[0] + a1 * k[1];
        const V r2 = b0 * k[6] - b2 * k[7];
        const V r3 = b0 * k[7] + b2 * k[6];

        X[1] = a0 + a2;
        X[15] = b1 + b3;
        const V z0 = (a0 - a2) * r;
        const V z1 = (b1 - b3) * r;
        X[7] = z1 + z0;
        X[9] = z0 - z1;
        X[3] = r0 - r3;
        X[5] = r3 + r0;
        X[11] = r1 - r2;
        X[13] = r1 + r2;
    }

    std::array<T, 17> st_;
};

extern template class Dct2Butterfly48<float>;
extern template class Dct2Butterfly48<double>;

}  // namespace kelto
