// The power-of-two DCT-III by nested split-radix steps, written once over a
// lane type V (see avx/lanes.h) and fully unrolled at compile time: the
// butterflies of lengths 32 and 64 are straight-line code built from it.
//
// The DCT-III of length M of v is one step over a DCT-III of M/2 (the even
// inputs) and two of M/4 (a_j = v_{4j-1} + v_{4j+1}, b_j = v_{M-1-4j} -
// v_{M+1-4j}, a_0 = 2 v_1, b_0 = 2 v_{M-1}), joined by M/4 rotations.
//
// Rotation table of length M, pairs (cos, sin) of the sample type:
//   M = 1, 2: none (the leaves 0.5 v_0, and 0.5 v_0 +- sqrt(1/2) v_1);
//   M = 4:    the pair of pi/8;
//   M = 16:   four step pairs, one pair for each quarter, then the half's table
//             (nine pairs, the order of the length-16 table);
//   M = 8, 32, 64: M/4 step pairs, one table both quarters share, then the
//             half's table.
// So the table of 32 is its eight step pairs, the table of 8 and the table
// of 16: twenty pairs.
//
// A rotation is two fused multiply-adds: t = c A + round(s B'), u = s A -
// round(c B'), B'_i = (-1)^i B_i.
//
// Internal linkage; include only from AVX units.
#pragma once

#include <cstddef>

#include "avx/lanes.h"
#include "avx/target.h"

namespace kelto {
namespace {

template <class T>
inline constexpr T kDct3Half = T(0.5);
template <class T>
inline constexpr T kDct3SqrtHalf = static_cast<T>(0.7071067811865476);
template <>
inline constexpr float kDct3SqrtHalf<float> = 0.70710677f;

// Pairs in the table of length M.
constexpr std::size_t split_table_pairs(std::size_t m) {
    if (m < 4) return 0;
    if (m == 4) return 1;
    const std::size_t quarters = m == 16 ? 2 * split_table_pairs(m / 4) : split_table_pairs(m / 4);
    return m / 4 + quarters + split_table_pairs(m / 2);
}

// The step of length M: joins E (the half), A and B (the quarters).
template <class T, std::size_t M, class V>
[[gnu::always_inline]] KELTO_AVX2 inline void split_join(const V* e, const V* a, const V* b, const T* rot, V* y) {
    constexpr std::size_t H = M / 2;
    constexpr std::size_t Q = M / 4;
    for (std::size_t i = 0; i < Q; ++i) {
        const T c = rot[2 * i];
        const T s = rot[2 * i + 1];
        const V bp = (i % 2 == 0) ? b[i] : -b[i];
        const V t = fmadd(a[i], V(c), bp * V(s));
        const V u = fmadd(a[i], V(s), -(bp * V(c)));
        y[i] = e[i] + t;
        y[M - 1 - i] = e[i] - t;
        y[H - 1 - i] = e[H - 1 - i] + u;
        y[H + i] = e[H - 1 - i] - u;
    }
}

// The quarter inputs of the step of length M, over the inputs v[0], v[S],
// v[2S], ...
template <std::size_t M, std::size_t S = 1, class V>
[[gnu::always_inline]] KELTO_AVX2 inline void split_fold(const V* v, V* a, V* b) {
    constexpr std::size_t Q = M / 4;
    a[0] = v[S] + v[S];
    b[0] = v[S * (M - 1)] + v[S * (M - 1)];
    for (std::size_t j = 1; j < Q; ++j) {
        a[j] = v[S * (4 * j - 1)] + v[S * (4 * j + 1)];
        b[j] = v[S * (M - 1 - 4 * j)] - v[S * (M + 1 - 4 * j)];
    }
}

// y = DCT-III of length M of v[0], v[S], v[2S], ... (M a power of two,
// 2 <= M <= 32). The even inputs are read in place through the stride, not
// copied: copies of lane arrays the compiler does not keep in registers go
// through memory in halves, and a whole-register load of such a copy stalls.
template <class T, std::size_t M, std::size_t S = 1, class V>
[[gnu::always_inline]] KELTO_AVX2 inline void split_dct3(const V* v, V* y, const T* tw) {
    if constexpr (M == 2) {
        const V h = v[0] * V(kDct3Half<T>);
        const V r = v[S] * V(kDct3SqrtHalf<T>);
        y[0] = h + r;
        y[1] = h - r;
    } else if constexpr (M == 4) {
        // Quarters of length 1: their DCT-III of 2 v_1 and 2 v_3 is v_1 and v_3.
        V e[2];
        split_dct3<T, 2, 2 * S>(v, e, tw);
        split_join<T, 4>(e, v + S, v + 3 * S, tw, y);
    } else {
        constexpr std::size_t H = M / 2;
        constexpr std::size_t Q = M / 4;
        constexpr std::size_t kQuarterPairs = split_table_pairs(Q);
        const T* qa = tw + 2 * Q;
        const T* qb = M == 16 ? qa + 2 * kQuarterPairs : qa;
        const T* half = (M == 16 ? qb : qa) + 2 * kQuarterPairs;
        V a[Q];
        V b[Q];
        split_fold<M, S>(v, a, b);
        V e[H];
        V ta[Q];
        V tb[Q];
        split_dct3<T, H, 2 * S>(v, e, half);
        split_dct3<T, Q>(a, ta, qa);
        split_dct3<T, Q>(b, tb, qb);
        split_join<T, M>(e, ta, tb, tw, y);
    }
}

}  // namespace
}  // namespace kelto
