// Dst2Butterfly16: unnormalised DST-II of length 16 as a factorised network.
// With x'[n] = (-1)^n x[n], y[k] is the DCT-II of x' at 15 - k: the kernel
// folds the alternately negated input, takes the even outputs from the folded
// sums (four rotations, then a four-point combination) and the odd outputs
// from the folded differences (a second fold, then two four-point
// combinations).
//
// State, sixteen values as eight (cos, sin) pairs: pi/32, 3pi/32, 5pi/32,
// 7pi/32 (even half rotations), pi/8 (odd half), pi/16, 3pi/16 (odd half),
// and pi/8 again (even half), from separate evaluations.
#pragma once

#include <array>

#include "butterflies.h"
#include "complex.h"

namespace kelto {

template <class T>
class Dst2Butterfly16 final : public ButterflyExecutor<T, Dst2Butterfly16<T>, 16> {
public:
    explicit Dst2Butterfly16(std::array<Complex<T>, 8> twiddles) : tw_(twiddles) {}

    const std::array<Complex<T>, 8>& twiddles() const { return tw_; }

    template <class V>
    void kernel(const V (&x)[16], V (&y)[16]) const {
        const T r = kSqrtHalf<T>;

        // Alternating fold: u[n] = (-1)^n (x[n] + x[15-n]), z[n] = (-1)^n (x[n] - x[15-n]).
        const V u0 = x[0] + x[15];
        const V u1 = (-x[1]) - x[14];
        const V u2 = x[2] + x[13];
        const V u3 = (-x[3]) - x[12];
        const V u4 = x[4] + x[11];
        const V u5 = (-x[5]) - x[10];
        const V u6 = x[6] + x[9];
        const V u7 = (-x[7]) - x[8];
        const V z0 = x[0] - x[15];
        const V z1 = x[14] - x[1];
        const V z2 = x[2] - x[13];
        const V z3 = x[12] - x[3];
        const V z4 = x[4] - x[11];
        const V z5 = x[10] - x[5];
        const V z6 = x[6] - x[9];
        const V z7 = x[8] - x[7];

        // Even half: rotations of (u_i, u_l) by (C, S): P = C u_i + S u_l, Q = C u_l - S u_i.
        const T c1 = tw_[0].re, s1 = tw_[0].im;
        const T c3 = tw_[1].re, s3 = tw_[1].im;
        const T c5 = tw_[2].re, s5 = tw_[2].im;
        const T c7 = tw_[3].re, s7 = tw_[3].im;
        const V p0 = c1 * u0 + s1 * u7;
        const V q0 = c1 * u7 - s1 * u0;
        const V p1 = c5 * u2 + s5 * u5;
        const V q1 = c5 * u5 - s5 * u2;
        const V p2 = c3 * u1 + s3 * u6;
        const V q2 = c3 * u6 - s3 * u1;
        const V p3 = c7 * u3 + s7 * u4;
        const V q3 = c7 * u4 - s7 * u3;

        // Even half: combination with the second copy of pi/8.
        const T ce4 = tw_[7].re, se4 = tw_[7].im;
        const V g0 = q0 - q3;
        const V g1 = q1 - q2;
        const V dd0 = p0 - p3;
        const V dd1 = p1 - p2;
        const V k0 = (-q3) - q0;
        const V k1 = (-q2) - q1;
        const V e = p3 + p0;
        const V f = p1 + p2;
        const V rr = ce4 * dd1 + se4 * dd0;
        const V w = ce4 * k0 - se4 * k1;
        const V rr2 = ce4 * dd0 - se4 * dd1;
        const V w2 = ce4 * k1 + se4 * k0;
        const V a = (e - f) * r;
        const V b = (g0 - g1) * r;
        y[0] = -(g1 + g0);
        y[2] = rr - w;
        y[4] = w + rr;
        y[6] = a + b;
        y[8] = a - b;
        y[10] = rr2 - w2;
        y[12] = w2 + rr2;
        y[14] = f + e;

        // Odd half: second fold.
        const V sg0 = z0 + z7;
        const V sg1 = z1 + z6;
        const V sg2 = z2 + z5;
        const V sg3 = z3 + z4;
        const V t0 = z0 - z7;
        const V t1 = z1 - z6;
        const V t2 = z2 - z5;
        const V t3 = z3 - z4;

        // Odd half, from the differences, with pi/16 and 3pi/16.
        const T c2 = tw_[5].re, s2 = tw_[5].im;
        const T c6 = tw_[6].re, s6 = tw_[6].im;
        const V alpha = c6 * t2 - s6 * t1;
        const V beta = c2 * t3 - s2 * t0;
        const V gamma = c2 * t0 + s2 * t3;
        const V delta = c6 * t1 + s6 * t2;
        const V a2 = (beta + alpha) * r;
        const V b2 = (gamma - delta) * r;
        y[1] = alpha - beta;
        y[5] = a2 + b2;
        y[9] = b2 - a2;
        y[13] = delta + gamma;

        // Odd half, from the sums, with the first copy of pi/8.
        const T co4 = tw_[4].re, so4 = tw_[4].im;
        const V m21 = sg2 - sg1;
        const V m03 = sg0 - sg3;
        const V p21 = sg2 + sg1;
        const V p30 = sg3 + sg0;
        y[3] = co4 * m21 + so4 * m03;
        y[11] = co4 * m03 - so4 * m21;
        y[7] = (p30 - p21) * r;
        y[15] = p21 + p30;
    }

private:
    std::array<Complex<T>, 8> tw_;
};

extern template class Dst2Butterfly16<float>;
extern template class Dst2Butterfly16<double>;

// A new DST-II executor of length 16 with the eight pairs above.
template <class T>
ExecutorHandle<T> make_dst2_butterfly16();

}  // namespace kelto
