// DCT-II of length 27 by one radix-3 step, 27 = 3 * 9: nine three-input
// butterflies fold the block into sums and two rotated sequences, three
// 9-point DCT-IIs transform them, and a recurrence turns the rotated results
// into the outputs that are not multiples of 3.
//
// It reports a scratch length of 27 although it uses none: decompositions
// reserve that much for it.
#pragma once

#include <array>

#include "butterflies.h"

namespace kelto {

template <class T>
class Dct2Butterfly27 final : public ButterflyExecutor<T, Dct2Butterfly27<T>, 27, 27> {
public:
    // The 36 values of make_twiddles27 in T: for j = 1, 3, ..., 17,
    // cos(pi j/54), sqrt(3) sin(pi j/54), cos(2pi j/54), -sqrt(3) sin(2pi j/54).
    explicit Dct2Butterfly27(const std::array<T, 36>& t) : t_(t) {}

    template <class V>
    void kernel(const V (&x)[27], V (&y)[27]) const {
        V s[9];
        V t1[9];
        V t2[9];
        for (int n = 0; n < 9; ++n) {
            const V a = x[n];
            const V b = x[17 - n];
            const V c = x[18 + n];
            const V bc = b + c;
            s[n] = a + bc;
            const V d = (a + a) - bc;
            const V e = b - c;
            t1[n] = d * t_[4 * n] + e * t_[4 * n + 1];
            t2[n] = d * t_[4 * n + 2] + e * t_[4 * n + 3];
        }
        V u0[9];
        V u1[9];
        V u2[9];
        nine(s, u0);
        nine(t1, u1);
        nine(t2, u2);

        for (int k = 0; k < 9; ++k) y[3 * k] = u0[k];
        // y[3k+1] + y[3k-1] = u1[k] and y[3k+2] + y[3k-2] = u2[k]; at k = 0
        // the partner is the output itself.
        y[1] = u1[0] * T(0.5);
        y[2] = u2[0] * T(0.5);
        for (int k = 1; k < 9; ++k) {
            y[3 * k + 1] = u1[k] - y[3 * k - 1];
            y[3 * k + 2] = u2[k] - y[3 * k - 2];
        }
    }

private:
    // The unnormalised 9-point DCT-II of z, folded on its even/odd symmetry.
    template <class V>
    static void nine(const V (&z)[9], V (&out)[9]) {
        const T c1 = T(0.984807753012208);    // cos(pi/18)
        const T c2 = T(0.9396926207859083);   // cos(2pi/18)
        const T c3 = T(0.8660254037844386);   // cos(3pi/18)
        const T c4 = T(0.766044443118978);    // cos(4pi/18)
        const T c5 = T(0.6427876096865393);   // cos(5pi/18)
        const T c7 = T(0.3420201433256687);   // cos(7pi/18)
        const T c8 = T(0.17364817766693041);  // cos(8pi/18)
        const V p0 = z[0] + z[8];
        const V p1 = z[1] + z[7];
        const V p2 = z[2] + z[6];
        const V p3 = z[3] + z[5];
        const V p4 = z[4];
        const V q0 = z[0] - z[8];
        const V q1 = (z[1] - z[7]) * c3;
        const V q2 = z[2] - z[6];
        const V q3 = z[3] - z[5];
        const V hp1 = p1 * T(0.5);
        out[0] = (((p1 + p0) + p2) + p3) + p4;
        out[1] = ((q0 * c1 + q1) + q2 * c5) + q3 * c7;
        out[2] = (((hp1 + p0 * c2) - p2 * c8) - p3 * c4) - p4;
        out[3] = (q0 * c3 - q2 * c3) - q3 * c3;
        out[4] = (((p0 * c4 - hp1) - p2 * c2) + p3 * c8) + p4;
        out[5] = ((q0 * c5 - q1) - q2 * c7) + q3 * c1;
        out[6] = (((p0 * T(0.5) - p1) + p2 * T(0.5)) + p3 * T(0.5)) - p4;
        out[7] = ((q0 * c7 - q1) + q2 * c1) - q3 * c5;
        out[8] = (((p0 * c8 - hp1) + p2 * c4) - p3 * c2) + p4;
    }

    std::array<T, 36> t_;
};

// The portable executor of length 27 as its cache cell builds it, over
// make_twiddles27 in T.
template <class T>
ExecutorHandle<T> make_dct2_butterfly27();

extern template class Dct2Butterfly27<float>;
extern template class Dct2Butterfly27<double>;

}  // namespace kelto
