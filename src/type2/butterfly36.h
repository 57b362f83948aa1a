// Dct2Butterfly36: unnormalised DCT-II of length 36 as a 6 x 6 kernel. The
// column stage turns each of six columns (the positions n with
// 2n + 1 = +-(2r + 1) mod 24) into one value per output residue k mod 6, with
// twiddles from the state; a six-point DCT-II across the columns per residue
// follows, and each output of residue s is finished by subtracting the
// previous output of residue 6 - s.
#pragma once

#include <array>
#include <type_traits>

#include "butterflies.h"

namespace kelto {

template <class T>
class Dct2Butterfly36 final : public ButterflyExecutor<T, Dct2Butterfly36<T>, 36, 0, false> {
public:
    // Fills the state: per column r, cos t, sqrt3 sin t, cos 2t, sqrt3 sin 2t,
    // cos 3t, cos 5t, -sqrt3 sin 5t with t = pi (2r + 1)/72, from sincospi in
    // T; then cos(pi/6) at position 42.
    Dct2Butterfly36();

    template <class V>
    void kernel(const V (&x)[36], V (&y)[36]) const {
        const T h = kSqrtHalf<T>;
        const T half = T(0.5);
        const T w = st_[42];

        // z[s][r]: the value of column r for residue s.
        V z[6][6];
        for (int r = 0; r < 6; ++r) {
            const T* t = st_.data() + 7 * r;
            const T c1 = t[0];
            const T s1 = t[1];
            const T c2 = t[2];
            const T s2 = t[3];
            const T c3 = t[4];
            const T c5 = t[5];
            const T s5 = t[6];
            const V u0 = x[r];
            const V u1 = x[11 - r];
            const V u2 = x[12 + r];
            const V u3 = x[23 - r];
            const V u4 = x[24 + r];
            const V u5 = x[35 - r];

            const V p1 = u1 + u4;
            const V q2 = u2 - u3;
            const V q1 = u1 - u4;
            const V p2 = u3 + u2;
            const V d0 = u0 + u0;
            const V d5 = u5 + u5;
            const V qs = q2 + q1;
            const V ps = p2 + p1;
            const V b = (d0 + qs) - d5;
            z[0][r] = (u0 + ps) + u5;
            const V a = (d0 - ps) + d5;
            const V e = (u0 - qs) - u5;
            const V c = q1 - q2;
            const V D = (p1 - p2) * s2;
            const V A = a * c2;
            // cos 4t = 2 cos^2 2t - 1, sin 4t = 2 sin 2t cos 2t. The f64
            // kernel doubles the cosine, the f32 kernel the product.
            if constexpr (std::is_same_v<T, double>)
                z[4][r] = (A - D) * (c2 + c2) - a;
            else
                z[4][r] = ((A - D) * c2) * T(2) - a;
            z[1][r] = b * c1 + c * s1;
            z[2][r] = A + D;
            z[5][r] = b * c5 + c * s5;
            z[3][r] = (e + e) * c3;
        }

        // E[j][s]: six-point DCT-II of residue s across the columns.
        V E[6][6];
        for (int s = 0; s < 6; ++s) {
            const V* v = z[s];
            const V s05 = v[0] + v[5];
            const V s23 = v[3] + v[2];
            const V s14 = v[1] + v[4];
            const V t = s05 + s23;
            const V d05 = (v[0] - v[5]) * h;
            const V d32 = (v[3] - v[2]) * h;
            const V d41 = (v[4] - v[1]) * h;
            const V S = d05 + d32;
            const V f = S * half - d41;
            const V g = (d05 - d32) * w;
            E[0][s] = s14 + t;
            E[1][s] = f + g;
            E[2][s] = (s05 - s23) * w;
            E[3][s] = S + d41;
            E[4][s] = t * half - s14;
            E[5][s] = g - f;
        }

        for (int j = 0; j < 6; ++j) y[6 * j] = E[j][0];
        for (int s = 1; s < 6; ++s) y[s] = E[0][s] * half;
        // y[6j + s] + y[6j - s] = E_j(s): five chains through the outputs.
        for (int j = 1; j < 6; ++j)
            for (int s = 1; s < 6; ++s) y[6 * j + s] = E[j][s] - y[6 * j - s];
    }

private:
    std::array<T, 43> st_;
};

extern template class Dct2Butterfly36<float>;
extern template class Dct2Butterfly36<double>;

}  // namespace kelto
