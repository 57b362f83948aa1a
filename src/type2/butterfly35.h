// Dct2Butterfly35: unnormalised DCT-II of length 35. Since 35 is odd the
// DCT-II is a real DFT of the same samples in another order, read off as a
// real or imaginary part with a fixed sign per output. The DFT runs as a
// 5 x 7 prime-factor transform: seven 5-point DFTs over groups of inputs,
// then 7-point DFTs across the groups at frequencies 0, 1 and 2 (3 and 4 are
// their conjugates), with no twiddle in between.
#pragma once

#include "butterflies.h"

namespace kelto {

template <class T>
class Dct2Butterfly35 final : public ButterflyExecutor<T, Dct2Butterfly35<T>, 35> {
public:
    template <class V>
    void kernel(const V (&x)[35], V (&y)[35]) const {
        const T c51 = static_cast<T>(0.30901699437494745);
        const T c52 = static_cast<T>(0.8090169943749475);
        const T s51 = static_cast<T>(0.9510565162951535);
        const T s52 = static_cast<T>(0.5877852522924731);

        // Group g, slot q holds the input at DFT position (7q + 5g) mod 35.
        static constexpr int kGroups[7][5] = {
            {17, 31, 24, 10, 3}, {2, 11, 25, 30, 16}, {22, 8, 5, 19, 33}, {27, 28, 14, 0, 13},
            {7, 21, 34, 20, 6},  {12, 1, 15, 29, 26}, {32, 18, 4, 9, 23},
        };
        // zr[f][g], zi[f][g]: frequency f of the 5-point DFT of group g.
        V zr[3][7];
        V zi[3][7];
        for (int g = 0; g < 7; ++g) {
            const V& u0 = x[kGroups[g][0]];
            const V& u1 = x[kGroups[g][1]];
            const V& u2 = x[kGroups[g][2]];
            const V& u3 = x[kGroups[g][3]];
            const V& u4 = x[kGroups[g][4]];
            const V s14 = u1 + u4;
            const V d14 = u1 - u4;
            const V s32 = u3 + u2;
            const V d32 = u3 - u2;
            zr[0][g] = (s14 + s32) + u0;
            zr[1][g] = (s14 * c51 - s32 * c52) + u0;
            zr[2][g] = (s32 * c51 - s14 * c52) + u0;
            zi[1][g] = -(d14 * s51 - d32 * s52);
            zi[2][g] = -(d14 * s52 + d32 * s51);
        }

        // xr[f][h], xi[f][h]: the DFT at f mod 5 = f, h mod 7 = h.
        V xr[3][7];
        V xi[3][7];
        V r[4];
        V t[4];
        seven(zr[0], r, t);
        xr[0][0] = r[0];
        for (int h = 1; h <= 3; ++h) {
            xr[0][h] = r[h];
            xi[0][h] = -t[h];
        }
        for (int f = 1; f <= 2; ++f) {
            V rr[4];
            V tr[4];
            V ri[4];
            V ti[4];
            seven(zr[f], rr, tr);
            seven(zi[f], ri, ti);
            xr[f][0] = rr[0];
            xi[f][0] = ri[0];
            for (int h = 1; h <= 3; ++h) {
                xr[f][h] = rr[h] + ti[h];
                xi[f][h] = ri[h] - tr[h];
                xr[f][7 - h] = rr[h] - ti[h];
                xi[f][7 - h] = ri[h] + tr[h];
            }
        }

        y[0] = xr[0][0];
        y[1] = xi[1][5];
        y[2] = -xr[2][3];
        y[3] = xi[2][6];
        y[4] = xr[1][1];
        y[5] = -xi[0][3];
        y[6] = -xr[1][2];
        y[7] = -xi[2][0];
        y[8] = xr[2][2];
        y[9] = -xi[1][4];
        y[10] = -xr[0][1];
        y[11] = -xi[1][6];
        y[12] = xr[2][4];
        y[13] = -xi[2][5];
        y[14] = -xr[1][0];
        y[15] = xi[0][2];
        y[16] = xr[1][3];
        y[17] = xi[2][1];
        y[18] = -xr[2][1];
        y[19] = xi[1][3];
        y[20] = xr[0][2];
        y[21] = xi[1][0];
        y[22] = -xr[2][5];
        y[23] = xi[2][4];
        y[24] = xr[1][6];
        y[25] = -xi[0][1];
        y[26] = -xr[1][4];
        y[27] = -xi[2][2];
        y[28] = xr[2][0];
        y[29] = -xi[1][2];
        y[30] = -xr[0][3];
        y[31] = -xi[1][1];
        y[32] = xr[2][6];
        y[33] = -xi[2][3];
        y[34] = -xr[1][5];
    }

private:
    // One real component of a 7-point DFT across the groups: out_r[0] is the
    // plain sum, out_r[h] the cosine parts R_h and out_t[h] the sine parts
    // T_h, h = 1 .. 3 (out_t[0] is left unset), so that X(h) = R_h - i T_h and
    // X(7 - h) = R_h + i T_h.
    template <class V>
    static void seven(const V (&z)[7], V (&out_r)[4], V (&out_t)[4]) {
        const T c71 = static_cast<T>(0.6234898018587335);
        const T c72 = static_cast<T>(0.2225209339563144);
        const T c73 = static_cast<T>(0.9009688679024191);
        const T s71 = static_cast<T>(0.7818314824680298);
        const T s72 = static_cast<T>(0.9749279121818236);
        const T s73 = static_cast<T>(0.4338837391175581);
        const V s1 = z[1] + z[6];
        const V s2 = z[2] + z[5];
        const V s3 = z[3] + z[4];
        const V d1 = z[1] - z[6];
        const V d2 = z[2] - z[5];
        const V d3 = z[3] - z[4];
        out_r[0] = ((s2 + s3) + s1) + z[0];
        out_r[1] = (s1 * c71 + (-(s2 * c72) - s3 * c73)) + z[0];
        out_r[2] = ((s3 * c71 - s2 * c73) - s1 * c72) + z[0];
        out_r[3] = ((s2 * c71 - s3 * c72) - s1 * c73) + z[0];
        out_t[1] = d1 * s71 + (d3 * s73 + d2 * s72);
        out_t[2] = d1 * s72 + (-(d2 * s73) - d3 * s71);
        out_t[3] = d1 * s73 + (-(d2 * s71) + d3 * s72);
    }
};

extern template class Dct2Butterfly35<float>;
extern template class Dct2Butterfly35<double>;

}  // namespace kelto
