// DCT-IV of length 27 as one radix-3 step over three nine-point DCT-IV: the
// inputs 3m+1 alone, the sums of the inputs 3m and 3m+2, and their
// differences with alternating sign; a recombination with the nine table
// pairs (cos, sin) of (2k+1) pi/54 places the 27 outputs.
#pragma once

#include <array>

#include "butterflies.h"

namespace kelto {

namespace dct4_27 {

// DCT-IV of 9: the four outer pairs folded, scaled by sqrt(1/2) and rotated
// by 40, 30, 20 and 10 degrees, the middle value scaled, then one cosine row
// and one sine row per output pair.
template <class T, class V>
inline void dct4_9(const V (&v)[9], V (&out)[9]) {
    const T h = T(0.7071067811865476);
    const T c10 = T(0.984807753012208), s10 = T(0.17364817766693041);
    const T c20 = T(0.9396926207859084), s20 = T(0.3420201433256687);
    // c30 is one ulp above the nearest double; the recombination uses the
    // nearest one (sqrt(3)/2) instead.
    const T c30 = T(0.8660254037844387);
    const T c40 = T(0.766044443118978), s40 = T(0.6427876096865393);
    const T half = T(0.5);
    const T cos_phi[4] = {c40, c30, c20, c10};
    const T sin_phi[4] = {s40, half, s20, s10};
    V R[5];
    V I[4];
    for (int m = 0; m < 4; ++m) {
        const V p = (v[m] + v[8 - m]) * h;
        const V q = (v[m] - v[8 - m]) * h;
        R[m] = p * cos_phi[m] + q * sin_phi[m];
        I[m] = p * sin_phi[m] - q * cos_phi[m];
    }
    R[4] = v[4] * h;
    const V J = I[1] * c30;
    const V P1 = (((c20 * R[0] + half * R[1]) - s10 * R[2]) - c40 * R[3]) - R[4];
    const V Q1 = ((s20 * I[0] + J) + c10 * I[2]) + s40 * I[3];
    const V P2 = (((c40 * R[0] - half * R[1]) - c20 * R[2]) + s10 * R[3]) + R[4];
    const V Q2 = ((s40 * I[0] + J) - s20 * I[2]) - c10 * I[3];
    const V P3 = (((half * R[0] - R[1]) + half * R[2]) + half * R[3]) - R[4];
    const V Q3 = (c30 * I[0] - c30 * I[2]) + c30 * I[3];
    const V P4 = (((s10 * R[0] - half * R[1]) + c40 * R[2]) - c20 * R[3]) + R[4];
    const V Q4 = ((c10 * I[0] - J) + s40 * I[2]) - s20 * I[3];
    out[0] = (((R[0] + R[1]) + R[2]) + R[3]) + R[4];
    out[1] = P1 - Q1;
    out[2] = P1 + Q1;
    out[3] = P2 - Q2;
    out[4] = P2 + Q2;
    out[5] = P3 - Q3;
    out[6] = P3 + Q3;
    out[7] = P4 - Q4;
    out[8] = P4 + Q4;
}

}  // namespace dct4_27

template <class T>
class Dct4Butterfly27 final : public ButterflyExecutor<T, Dct4Butterfly27<T>, 27> {
public:
    // twiddles: (cos, sin) of (2k+1) pi/54 for k = 0..8, interleaved.
    explicit Dct4Butterfly27(std::array<T, 18> twiddles) : tw_(twiddles) {}

    const std::array<T, 18>& twiddles() const { return tw_; }

    template <class V>
    void kernel(const V (&x)[27], V (&y)[27]) const {
        V a[9];
        V b[9];
        V d[9];
        for (int m = 0; m < 9; ++m) {
            a[m] = x[3 * m + 1];
            b[m] = x[3 * m] + x[3 * m + 2];
            d[m] = m % 2 == 0 ? x[3 * m] - x[3 * m + 2] : x[3 * m + 2] - x[3 * m];
        }
        V A[9];
        V B[9];
        V D[9];
        dct4_27::dct4_9<T, V>(a, A);
        dct4_27::dct4_9<T, V>(b, B);
        dct4_27::dct4_9<T, V>(d, D);
        const T r3 = T(0.8660254037844386);
        const T half = T(0.5);
        for (int k = 0; k < 9; ++k) {
            const T c = tw_[2 * k];
            const T s = tw_[2 * k + 1];
            const V& S = D[8 - k];
            const V t = c * B[k] + s * S;
            const V g = (s * B[k] - c * S) * r3;
            const V e = half * t - A[k];
            y[k] = A[k] + t;
            y[18 + k] = e + g;
            y[17 - k] = e - g;
        }
    }

private:
    std::array<T, 18> tw_;
};

// The table above: sincospi of T at +(2k+1)/54, cosine first.
template <class T>
std::array<T, 18> make_dct4_butterfly27_twiddles();

extern template class Dct4Butterfly27<float>;
extern template class Dct4Butterfly27<double>;

}  // namespace kelto
