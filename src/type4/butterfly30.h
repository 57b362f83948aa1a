// DCT-IV of length 30 through a 15-point complex DFT. The inputs x[2n] and
// x[29-2n] form z_n = (x[2n] - i x[29-2n]) (cos + i sin) of (4n+1) pi/120;
// the DFT runs as 3 x 5 prime factors with no twiddles between the stages,
// and its outputs are the DCT-IV up to sign changes and swapped real and
// imaginary parts: the rotation after the DFT is absorbed into a shift of
// the input positions by 4 and the factor (-i)^p.
#pragma once

#include <array>
#include <cstddef>

#include "butterflies.h"

namespace kelto {

namespace dct4_30 {

template <class V>
struct Cx {
    V re;
    V im;
};

// Five-point DFT with positive exponent.
template <class T, class V>
inline void dft5(const Cx<V> (&v)[5], Cx<V> (&X)[5]) {
    const T k1 = T(0.30901699437494745), k2 = T(0.8090169943749475);
    const T s1 = T(0.5877852522924731), s2 = T(0.9510565162951535);
    const Cx<V> A1{v[1].re + v[4].re, v[1].im + v[4].im};
    const Cx<V> A2{v[2].re + v[3].re, v[2].im + v[3].im};
    const Cx<V> B1{v[1].re - v[4].re, v[1].im - v[4].im};
    const Cx<V> B2{v[2].re - v[3].re, v[2].im - v[3].im};
    X[0] = {(v[0].re + A1.re) + A2.re, (v[0].im + A1.im) + A2.im};
    const Cx<V> M1{(v[0].re + k1 * A1.re) - k2 * A2.re, (v[0].im + k1 * A1.im) - k2 * A2.im};
    const Cx<V> M2{(v[0].re - k2 * A1.re) + k1 * A2.re, (v[0].im - k2 * A1.im) + k1 * A2.im};
    // Q = i w: (-w.im, w.re).
    const Cx<V> w1{s2 * B1.re + s1 * B2.re, s2 * B1.im + s1 * B2.im};
    const Cx<V> w2{s1 * B1.re - s2 * B2.re, s1 * B1.im - s2 * B2.im};
    X[1] = {M1.re - w1.im, M1.im + w1.re};
    X[4] = {M1.re + w1.im, M1.im - w1.re};
    X[2] = {M2.re - w2.im, M2.im + w2.re};
    X[3] = {M2.re + w2.im, M2.im - w2.re};
}

}  // namespace dct4_30

template <class T>
class Dct4Butterfly30 final : public ButterflyExecutor<T, Dct4Butterfly30<T>, 30> {
public:
    // twiddles: (cos, sin) of (2j+1) pi/120 for j = 0..14, interleaved, then
    // cos(pi/6).
    explicit Dct4Butterfly30(std::array<T, 31> twiddles) : tw_(twiddles) {}

    const std::array<T, 31>& twiddles() const { return tw_; }

    template <class V>
    void kernel(const V (&x)[30], V (&y)[30]) const {
        using C = dct4_30::Cx<V>;
        C z[15];
        for (std::size_t n = 0; n < 15; ++n) {
            const V& a = x[2 * n];
            const V& b = x[29 - 2 * n];
            // Angles above pi/4 take the table pair of the complementary angle
            // with cosine and sine exchanged.
            const std::size_t j = n <= 7 ? 2 * n : 29 - 2 * n;
            const T c = n <= 7 ? tw_[2 * j] : tw_[2 * j + 1];
            const T s = n <= 7 ? tw_[2 * j + 1] : tw_[2 * j];
            z[n] = {a * c + b * s, a * s - b * c};
        }
        // Radix-3 stage: triple g holds the DFT positions 3g, 3g+5, 3g+10,
        // that is z at (position - 4) mod 15.
        constexpr std::size_t kTriples[5][3] = {{11, 1, 6}, {14, 4, 9}, {2, 7, 12}, {5, 10, 0}, {8, 13, 3}};
        const T r3 = tw_[30];
        const T half = T(0.5);
        C r[3][5];
        for (std::size_t g = 0; g < 5; ++g) {
            const C& u0 = z[kTriples[g][0]];
            const C& u1 = z[kTriples[g][1]];
            const C& u2 = z[kTriples[g][2]];
            const C S{u1.re + u2.re, u1.im + u2.im};
            const C H{u0.re - half * S.re, u0.im - half * S.im};
            // D = i r3 (u1 - u2).
            const V dre = r3 * (u1.re - u2.re);
            const V dim = r3 * (u1.im - u2.im);
            r[0][g] = {u0.re + S.re, u0.im + S.im};
            r[1][g] = {H.re - dim, H.im + dre};
            r[2][g] = {H.re + dim, H.im - dre};
        }
        C Z[15];
        for (std::size_t h = 0; h < 3; ++h) {
            C X[5];
            dct4_30::dft5<T, V>(r[h], X);
            for (std::size_t d = 0; d < 5; ++d) Z[(10 * h + 6 * d) % 15] = X[d];
        }
        // W_p = (-i)^p Z_p; y[2p] = Re W_p, y[29-2p] = Im W_p.
        for (std::size_t p = 0; p < 15; ++p) {
            switch (p % 4) {
                case 0:
                    y[2 * p] = Z[p].re;
                    y[29 - 2 * p] = Z[p].im;
                    break;
                case 1:
                    y[2 * p] = Z[p].im;
                    y[29 - 2 * p] = -Z[p].re;
                    break;
                case 2:
                    y[2 * p] = -Z[p].re;
                    y[29 - 2 * p] = -Z[p].im;
                    break;
                default:
                    y[2 * p] = -Z[p].im;
                    y[29 - 2 * p] = Z[p].re;
                    break;
            }
        }
    }

private:
    std::array<T, 31> tw_;
};

// The table above: sincospi of T at -(2j+1)/120 (cosine, negated sine), then
// the cosine of sincospi(-1/6).
template <class T>
std::array<T, 31> make_dct4_butterfly30_twiddles();

extern template class Dct4Butterfly30<float>;
extern template class Dct4Butterfly30<double>;

}  // namespace kelto
