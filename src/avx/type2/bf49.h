// The DCT-II butterfly 49, written once over the lane type (a single block in
// scalar form, full groups of 4 or 8 blocks one per lane) and instantiated by
// bf49d.cpp (f64) and bf49f.cpp (f32): one radix-7 step with
// the 7-point transforms written out. The block is a 7 x 7 array; 7-point
// DCT-II run down the sums and alternating differences of mirrored column
// pairs and down the middle column; a tangent-and-cosine twiddle stage and a
// recurrence give the outputs.
//
// The twiddle constants of the offsets j = 1 .. 6 are read from the table
// once, value by value, so nothing past it is ever read, whatever the lane
// count.
//
// Internal linkage throughout: include only from AVX units.
#pragma once

#include <array>
#include <cstddef>
#include <cstring>
#include <type_traits>

#include "avx/avx_twiddles.h"
#include "avx/lanes.h"
#include "avx/target.h"
#include "avx/type2/butterfly_frame.h"

namespace kelto {
namespace {

template <class T>
struct Seven {
    static constexpr bool f32 = std::is_same_v<T, float>;
    static constexpr T C1 = f32 ? T(0.62348980f) : T(0.6234898018587335);
    static constexpr T C2 = f32 ? T(-0.22252093f) : T(-0.2225209339563144);
    static constexpr T C3 = f32 ? T(-0.90096887f) : T(-0.9009688679024191);
    static constexpr T S1 = f32 ? T(0.78183148f) : T(0.7818314824680298);
    static constexpr T S2 = f32 ? T(0.97492791f) : T(0.9749279121818236);
    static constexpr T S3 = f32 ? T(0.43388374f) : T(0.4338837391175581);
};

// a*p + b*q + c*r as a product and two fused steps, in that order;
// constants a, b, c of type T, values p, q, r of the lane type.
template <class T, class Lane>
KELTO_AVX2 inline Lane chain3(T a, Lane p, T b, Lane q, T c, Lane r) {
    return fmadd(Lane(c), r, fmadd(Lane(b), q, Lane(a) * p));
}

// The 7-point DCT-II of w.
template <class T, class Lane>
KELTO_AVX2 inline void dct2_7(const Lane (&w)[7], Lane (&D)[7]) {
    using K = Seven<T>;
    const Lane e1 = w[0] + w[6], e2 = w[1] + w[5], e3 = w[2] + w[4];
    const Lane o1 = w[0] - w[6], o2 = w[1] - w[5], o3 = w[2] - w[4];
    const Lane m = w[3];
    D[0] = m + ((e1 + e2) + e3);
    D[1] = chain3(K::S2, o1, K::S1, o2, K::S3, o3);
    D[2] = -(chain3(K::C3, e1, K::C2, e2, K::C1, e3) + m);
    D[3] = chain3(K::S1, o1, -K::S3, o2, -K::S2, o3);
    D[4] = chain3(K::C1, e1, K::C3, e2, K::C2, e3) + m;
    D[5] = chain3(K::S3, o1, -K::S2, o2, K::S1, o3);
    D[6] = -(chain3(K::C2, e1, K::C1, e2, K::C3, e3) + m);
}

template <class T>
constexpr std::size_t kRegs49 = std::is_same_v<T, float> ? 6 : 12;

// The table constants per offset j = 1 .. 6: tan and cos of the A and B
// registers of row r, read from lane (j - 1) % L of register 2 (3 g + r)
// (A) or the one after it (B), g = (j - 1) / L.
template <class T>
struct Twiddles49 {
    T ta[3][7], tb[3][7], ca[3][7], cb[3][7];
};

template <class T>
Twiddles49<T> twiddles49(const std::array<AvxStore<T>, kRegs49<T>>& tan_twiddles,
                         const std::array<AvxStore<T>, kRegs49<T>>& cos_twiddles) {
    constexpr std::size_t L = 32 / sizeof(T);
    Twiddles49<T> t{};
    for (std::size_t j = 1; j <= 6; ++j)
        for (std::size_t r = 0; r < 3; ++r) {
            const std::size_t g = (j - 1) / L, reg = 2 * (3 * g + r), l = (j - 1) % L;
            T lanes[L];
            std::memcpy(lanes, &tan_twiddles[reg], sizeof lanes);
            t.ta[r][j] = lanes[l];
            std::memcpy(lanes, &tan_twiddles[reg + 1], sizeof lanes);
            t.tb[r][j] = lanes[l];
            std::memcpy(lanes, &cos_twiddles[reg], sizeof lanes);
            t.ca[r][j] = lanes[l];
            std::memcpy(lanes, &cos_twiddles[reg + 1], sizeof lanes);
            t.cb[r][j] = lanes[l];
        }
    return t;
}

// One kernel for both walks: a single block in scalar form (x may equal y:
// the whole block is read before the first write), and a group of blocks,
// block g in lane g, with the same operations on every value.
template <class T>
struct Kernel49 {
    Twiddles49<T> t;

    KELTO_AVX2 void operator()(const T* x, T* y) const { run<T>(x, y); }

    template <class Lane>
    KELTO_AVX2 void operator()(const Lane (&x)[49], Lane (&y)[49]) const {
        run<Lane>(x, y);
    }

    template <class Lane>
    KELTO_AVX2 void run(const Lane* x, Lane* y) const {
        using K = Seven<T>;
        Lane U[3][7], V[3][7], G[7];
        for (std::size_t c = 0; c < 3; ++c) {
            Lane s[7], d[7];
            for (std::size_t a = 0; a < 7; ++a) {
                s[a] = x[7 * a + c] + x[7 * a + 6 - c];
                const Lane diff = x[7 * a + c] - x[7 * a + 6 - c];
                d[a] = a % 2 == 0 ? diff : -diff;
            }
            dct2_7<T>(s, U[c]);
            dct2_7<T>(d, V[c]);
        }
        {
            Lane mid[7];
            for (std::size_t a = 0; a < 7; ++a) mid[a] = x[7 * a + 3];
            dct2_7<T>(mid, G);
        }

        y[0] = ((U[0][0] + U[1][0]) + U[2][0]) + G[0];
        y[7] = chain3(K::S2, V[0][0], K::S1, V[1][0], K::S3, V[2][0]);
        y[14] = -(chain3(K::C3, U[0][0], K::C2, U[1][0], K::C1, U[2][0]) + G[0]);
        y[21] = chain3(K::S1, V[0][0], -K::S3, V[1][0], -K::S2, V[2][0]);
        y[28] = chain3(K::C1, U[0][0], K::C3, U[1][0], K::C2, U[2][0]) + G[0];
        y[35] = chain3(K::S3, V[0][0], -K::S2, V[1][0], K::S1, V[2][0]);
        y[42] = -(chain3(K::C2, U[0][0], K::C1, U[1][0], K::C3, U[2][0]) + G[0]);

        for (std::size_t j = 1; j <= 6; ++j) {
            Lane P[3], Q[3];
            for (std::size_t c = 0; c < 3; ++c) {
                P[c] = fmadd(V[c][7 - j], Lane(t.ta[c][j]), U[c][j]) * t.ca[c][j];
                Q[c] = fmadd(U[c][j], Lane(t.tb[c][j]), V[c][7 - j]) * t.cb[c][j];
            }
            const Lane g = G[j];
            y[j] = ((P[0] + P[1]) + P[2]) + g;
            y[14 - j] = fmadd(Lane(T(2)), chain3(K::S2, Q[0], K::S1, Q[1], K::S3, Q[2]), -y[j]);
            y[14 + j] = fmadd(Lane(T(-2)), chain3(K::C3, P[0], K::C2, P[1], K::C1, P[2]) + g, -y[14 - j]);
            y[28 - j] = fmadd(Lane(T(-2)), chain3(-K::S1, Q[0], K::S3, Q[1], K::S2, Q[2]), -y[14 + j]);
            y[28 + j] = fmadd(Lane(T(2)), chain3(K::C1, P[0], K::C3, P[1], K::C2, P[2]) + g, -y[28 - j]);
            y[42 - j] = fmadd(Lane(T(2)), chain3(K::S3, Q[0], -K::S2, Q[1], K::S1, Q[2]), -y[28 + j]);
            y[42 + j] = fmadd(Lane(T(-2)), chain3(K::C2, P[0], K::C1, P[1], K::C3, P[2]) + g, -y[42 - j]);
        }
    }
};

}  // namespace
}  // namespace kelto
