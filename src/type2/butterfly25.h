// DCT-II of length 25 as 5 x 5: each sub-block of five is folded around its
// middle, five-point cosine and sine sums run across the sub-blocks, sixteen
// rotations stored as (tangent, cosine) pairs combine them, and within each
// frequency class every output after the first is derived from the one before.
#pragma once

#include <array>

#include "butterflies.h"

namespace kelto {

template <class T>
class Dct2Butterfly25 final : public ButterflyExecutor<T, Dct2Butterfly25<T>, 25> {
public:
    // The table of make_butterfly25_twiddles: tangents, then cosines.
    explicit Dct2Butterfly25(const std::array<T, 32>& t) : t_(t) {}

    template <class V>
    void kernel(const V (&x)[25], V (&y)[25]) const {
        const T c1 = T(0.8090169943749475);   // cos(pi/5)
        const T c2 = T(0.30901699437494745);  // cos(2pi/5)
        const T s1 = T(0.5877852522924731);   // sin(pi/5)
        const T s2 = T(0.9510565162951535);   // sin(2pi/5)

        // Outer sum and difference, inner sum and difference, middle of each
        // sub-block.
        V e[5];
        V f[5];
        V g[5];
        V h[5];
        V m[5];
        for (int a = 0; a < 5; ++a) {
            const V* v = x + 5 * a;
            e[a] = v[0] + v[4];
            f[a] = v[0] - v[4];
            g[a] = v[1] + v[3];
            h[a] = v[1] - v[3];
            m[a] = v[2];
        }

        // Cosine sums C[0..4] of e, g and m; sine sums S[1..5] of f and h
        // (index i holds S[i + 1]).
        auto cosines = [&](const V (&v)[5], V (&c)[5]) {
            const V u0 = v[0] + v[4];
            const V u1 = v[1] + v[3];
            const V w0 = v[0] - v[4];
            const V w1 = v[1] - v[3];
            c[0] = (u0 + u1) + v[2];
            c[1] = w0 * s2 + w1 * s1;
            c[2] = (u0 * c1 - u1 * c2) - v[2];
            c[3] = w0 * s1 - w1 * s2;
            c[4] = (u0 * c2 - u1 * c1) + v[2];
        };
        auto sines = [&](const V (&v)[5], V (&s)[5]) {
            const V u0 = v[0] + v[4];
            const V u1 = v[1] + v[3];
            const V w0 = v[0] - v[4];
            const V w1 = v[1] - v[3];
            s[0] = (u0 * c2 + u1 * c1) + v[2];
            s[1] = w0 * s1 + w1 * s2;
            s[2] = (u0 * c1 + u1 * c2) - v[2];
            s[3] = w0 * s2 - w1 * s1;
            s[4] = (u0 - u1) + v[2];
        };
        V ce[5];
        V cg[5];
        V cm[5];
        V sf[5];
        V sh[5];
        cosines(e, ce);
        cosines(g, cg);
        cosines(m, cm);
        sines(f, sf);
        sines(h, sh);

        y[0] = (ce[0] + cg[0]) + cm[0];
        y[10] = (ce[0] * c1 - cg[0] * c2) - cm[0];
        y[20] = (ce[0] * c2 - cg[0] * c1) + cm[0];
        y[5] = sf[4] * s2 + sh[4] * s1;
        y[15] = sf[4] * s1 - sh[4] * s2;

        // A cos(phi) + B sin(phi) as (B tan(phi) + A) cos(phi), pair i.
        auto rotate = [&](const V& a, const V& b, int i) { return (b * t_[i] + a) * t_[16 + i]; };
        for (int j = 1; j <= 4; ++j) {
            const int i0 = 4 * (j - 1);
            const V p = rotate(ce[j], sf[j - 1], i0);
            const V pp = rotate(sf[j - 1], ce[j], i0 + 1);
            const V q = rotate(cg[j], sh[j - 1], i0 + 2);
            const V qq = rotate(sh[j - 1], cg[j], i0 + 3);
            const V r = cm[j];
            y[j] = (p + q) + r;
            y[10 - j] = T(2) * (pp * s2 + qq * s1) - y[j];
            y[10 + j] = T(-2) * ((q * c2 - p * c1) + r) - y[10 - j];
            y[20 - j] = T(-2) * (qq * s2 - pp * s1) - y[10 + j];
            y[20 + j] = T(2) * ((p * c2 - q * c1) + r) - y[20 - j];
        }
    }

private:
    std::array<T, 32> t_;
};

// The portable executor of length 25 as its cache cell builds it, over
// make_butterfly25_twiddles in T.
template <class T>
ExecutorHandle<T> make_dct2_butterfly25();

extern template class Dct2Butterfly25<float>;
extern template class Dct2Butterfly25<double>;

}  // namespace kelto
