// The split scheme of the DST-III butterflies of lengths 4, 8 and 16, over a
// lane type V: the odd inputs give a_k through the half-length scheme, the even
// inputs b_k through two folded quarter-length DCT-IIIs and a rotation; a_k
// and b_k carry (-1)^k. Values that are negative are formed directly by
// their formulas, never by negating a finished value, which fixes the signs
// of zero outputs.
#pragma once

#include <cstddef>

#include "butterflies.h"

namespace kelto::dst3_pairs {

// Quarter DCT-III of length L (2 or 4) of v, with its (c, s) for L = 4. When
// `negate_last` the last value is formed negated.
template <class T, class V, std::size_t L>
inline void quarter(const V (&v)[L], V (&q)[L], T c, T s, bool negate_last) {
    if constexpr (L == 2) {
        const V p = v[0] * T(0.5);
        const V r = v[1] * kSqrtHalf<T>;
        q[0] = p + r;
        q[1] = negate_last ? r - p : p - r;
    } else {
        const V e0 = v[0] * T(0.5) + v[2] * kSqrtHalf<T>;
        const V e1 = v[0] * T(0.5) - v[2] * kSqrtHalf<T>;
        const V o0 = v[1] * c + v[3] * s;
        const V o1 = v[1] * s - v[3] * c;
        q[0] = e0 + o0;
        q[1] = e1 + o1;
        q[2] = e1 - o1;
        q[3] = negate_last ? o0 - e0 : e0 - o0;
    }
}

// The pairs (a_k, b_k), k < N/2, of one block. t: the state of the length-N
// butterfly (rotation pairs, then for N = 16 the pairs of Q2 and Q1, then the
// half's state).
template <class T, class V, std::size_t N>
inline void pairs(const V (&x)[N], const T* t, V (&a)[N / 2], V (&b)[N / 2]) {
    constexpr std::size_t M = N / 2;
    if constexpr (N == 4) {
        const T c = t[0];
        const T s = t[1];
        const V p = x[1] * kSqrtHalf<T>;
        const V q = x[3] * T(0.5);
        a[0] = p + q;
        a[1] = q - p;
        b[0] = x[2] * c + x[0] * s;
        b[1] = x[2] * s - x[0] * c;
    } else {
        constexpr std::size_t L = M / 2;
        // a: the half on the odd inputs, combined without its final negation.
        V o[M];
        for (std::size_t j = 0; j < M; ++j) o[j] = x[2 * j + 1];
        V ha[M / 2];
        V hb[M / 2];
        pairs<T, V, M>(o, t + (N == 8 ? 4 : 12), ha, hb);
        for (std::size_t k = 0; k < M / 2; ++k) {
            a[k] = ha[k] + hb[k];
            a[M - 1 - k] = ha[k] - hb[k];
        }
        // b: fold the even inputs, two quarter transforms, rotate.
        V e[M];
        for (std::size_t j = 0; j < M; ++j) e[j] = x[2 * j];
        V q1[L];
        V q2[L];
        q1[0] = e[0] + e[0];
        q2[0] = e[M - 1] + e[M - 1];
        for (std::size_t i = 1; i < L; ++i) {
            q1[i] = e[2 * i] - e[2 * i - 1];
            q2[i] = e[M - 1 - 2 * i] + e[M - 2 * i];
        }
        V r1[L];
        V r2[L];
        const T* qt = t + 2 * L;  // N = 16: the pair of Q2, then the pair of Q1
        quarter<T, V, L>(q1, r1, N == 16 ? qt[2] : T(0), N == 16 ? qt[3] : T(0), true);
        quarter<T, V, L>(q2, r2, N == 16 ? qt[0] : T(0), N == 16 ? qt[1] : T(0), false);
        for (std::size_t k = 0; k < L; ++k) {
            const T c = t[2 * k];
            const T s = t[2 * k + 1];
            if (k % 2 == 0 || k == L - 1) {
                // Even k, or the last k whose Q1 value is already negated.
                b[k] = r1[k] * s + r2[k] * c;
                b[M - 1 - k] = r2[k] * s - r1[k] * c;
            } else {
                b[k] = r2[k] * c - r1[k] * s;
                b[M - 1 - k] = r2[k] * s + r1[k] * c;
            }
        }
    }
}

// The outputs of the length-N butterfly.
template <class T, class V, std::size_t N>
inline void kernel(const V (&x)[N], const T* t, V (&y)[N]) {
    V a[N / 2];
    V b[N / 2];
    pairs<T, V, N>(x, t, a, b);
    for (std::size_t k = 0; k < N / 2; ++k) {
        if (k % 2 == 0) {
            y[k] = a[k] + b[k];
            y[N - 1 - k] = b[k] - a[k];
        } else {
            y[k] = -(a[k] + b[k]);
            y[N - 1 - k] = a[k] - b[k];
        }
    }
}

}  // namespace kelto::dst3_pairs
