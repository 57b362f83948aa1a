// The half-length DCT-II steps of the even DCT-IV butterflies 18, 20, 24, 28
// and 32 (length 22 runs the DCT-II butterfly of length 11 itself). Each is
// written out with its own grouping, so a step gives the same bits in every
// butterfly and lane type that uses it.
#pragma once

#include <cstddef>

#include "butterflies.h"

namespace kelto::dct4_even {

// DCT-II of 9, folded about the middle; C_k = cos(k pi/18). The products
// d1 * C3 and s1 * C6 serve several outputs; a factor -1 is a subtraction and
// the zero factor of output 3 leaves its term out.
template <class T, class V>
inline void dct2_9(const V (&v)[9], V (&X)[9]) {
    // C2 and C5 sit one ulp below the nearest double and C8 two above; they
    // are kept as they are.
    const T C1 = T(0.984807753012208), C2 = T(0.9396926207859083), C3 = T(0.8660254037844386),
            C4 = T(0.766044443118978), C5 = T(0.6427876096865393), C6 = T(0.5),
            C7 = T(0.3420201433256687), C8 = T(0.17364817766693041);
    const V s0 = v[0] + v[8], s1 = v[1] + v[7], s2 = v[2] + v[6], s3 = v[3] + v[5];
    const V d0 = v[0] - v[8], d1 = v[1] - v[7], d2 = v[2] - v[6], d3 = v[3] - v[5];
    const V m = v[4];
    const V d1c3 = d1 * C3;
    const V s1c6 = s1 * C6;
    X[0] = (((s0 + s1) + s2) + s3) + m;
    X[1] = ((d0 * C1 + d1c3) + d2 * C5) + d3 * C7;
    X[2] = (((s0 * C2 + s1c6) - s2 * C8) - s3 * C4) - m;
    X[3] = (d0 * C3 - d2 * C3) - d3 * C3;
    X[4] = (((s0 * C4 - s1c6) - s2 * C2) + s3 * C8) + m;
    X[5] = ((d0 * C5 - d1c3) - d2 * C7) + d3 * C1;
    X[6] = (((s0 * C6 - s1) + s2 * C6) + s3 * C6) - m;
    X[7] = ((d0 * C7 - d1c3) + d2 * C1) - d3 * C5;
    X[8] = (((s0 * C8 - s1c6) + s2 * C4) - s3 * C2) + m;
}

// DCT-II of 10: a five-point DCT-II on the folded sums, a five-point DCT-IV
// on the folded differences scaled by sqrt(1/2); P_k = cos(k pi/5),
// Q_k = sin(k pi/5).
template <class T, class V>
inline void dct2_10(const V (&v)[10], V (&X)[10]) {
    const T h = kSqrtHalf<T>;
    const T P1 = T(0.8090169943749475), P2 = T(0.30901699437494745), Q1 = T(0.5877852522924731),
            Q2 = T(0.9510565162951535);
    const V s0 = v[0] + v[9], s1 = v[1] + v[8], s2 = v[2] + v[7], s3 = v[3] + v[6], s4 = v[4] + v[5];
    const V d0 = v[0] - v[9], d1 = v[1] - v[8], d2 = v[2] - v[7], d3 = v[3] - v[6], d4 = v[4] - v[5];
    const V sp04 = s0 + s4, sm04 = s0 - s4, sp13 = s1 + s3, sm13 = s1 - s3;
    X[0] = (sp13 + sp04) + s2;
    X[2] = sm04 * Q2 + sm13 * Q1;
    X[4] = (sp04 * P1 - sp13 * P2) - s2;
    X[6] = sm04 * Q1 - sm13 * Q2;
    X[8] = (sp04 * P2 - sp13 * P1) + s2;
    const V e0 = h * d0, e1 = h * d1, e2 = h * d2, e3 = h * d3, e4 = h * d4;
    const V ep04 = e0 + e4, em04 = e0 - e4, ep13 = e1 + e3, em13 = e1 - e3;
    const V K1 = (ep04 * P1 + em13 * P2) + e2;
    const V L1 = em04 * Q1 + ep13 * Q2;
    const V K3 = (ep04 * P2 + em13 * P1) - e2;
    const V L3 = em04 * Q2 - ep13 * Q1;
    X[1] = K1 + L1;
    X[9] = K1 - L1;
    X[3] = K3 + L3;
    X[7] = L3 - K3;
    X[5] = (ep04 - em13) - e2;
}

// Four-point DCT-II of (u0, u1, u2, u3) with c8 = cos(pi/8), s8 = sin(pi/8).
template <class T, class V>
inline void dct2_4_pfa(const V& u0, const V& u1, const V& u2, const V& u3, T c8, T s8, V (&out)[4]) {
    const V e = u0 + u3, f = u1 + u2, g = u0 - u3, h = u1 - u2;
    out[0] = e + f;
    out[1] = c8 * g + s8 * h;
    out[2] = kSqrtHalf<T> * (e - f);
    out[3] = s8 * g - c8 * h;
}

// DCT-II of 12 as 3 x 4 prime factors, no twiddles between the stages;
// k = (cos(pi/8), sin(pi/8), cos(pi/6)).
template <class T, class V>
inline void dct2_12(const V (&v)[12], V (&X)[12], const T* k) {
    const T c8 = k[0], s8 = k[1], c6 = k[2];
    const T half = T(0.5);
    // Groups (a, b, c): G0 (0, 8, 7), G1 (5, 2, 10), G2 (6, 9, 1), G3 (11, 3, 4),
    // stored in the order G0, G2, G1, G3 that the four-point stage reads.
    constexpr std::size_t kGroups[4][3] = {{0, 8, 7}, {6, 9, 1}, {5, 2, 10}, {11, 3, 4}};
    V S[4], H[4], D[4];
    for (std::size_t g = 0; g < 4; ++g) {
        const V& a = v[kGroups[g][0]];
        const V& b = v[kGroups[g][1]];
        const V& c = v[kGroups[g][2]];
        const V ab = a + b;
        S[g] = ab + c;
        H[g] = ab * half - c;
        D[g] = (a - b) * c6;
    }
    V TS[4], TH[4], TD[4];
    dct2_4_pfa<T, V>(S[0], S[1], S[2], S[3], c8, s8, TS);
    dct2_4_pfa<T, V>(H[0], H[1], H[2], H[3], c8, s8, TH);
    dct2_4_pfa<T, V>(D[0], D[1], D[2], D[3], c8, s8, TD);
    X[0] = TS[0];
    X[3] = TS[1];
    X[6] = TS[2];
    X[9] = TS[3];
    X[4] = TD[0];
    X[8] = TH[0];
    X[1] = TD[1] + TH[3];
    X[7] = TD[1] - TH[3];
    X[2] = TD[2] + TH[2];
    X[10] = TD[2] - TH[2];
    X[5] = TD[3] + TH[1];
    X[11] = TH[1] - TD[3];
}

// DCT-II of 7 on folded values; C_k = cos(2k pi/7) (C2, C3 negative),
// S_k = sin(2k pi/7).
template <class T, class V>
inline void dct2_7_folded(const V (&t)[7], V (&K)[7]) {
    const T C1 = T(0.6234898018587335), C2 = T(-0.2225209339563144), C3 = T(-0.9009688679024191);
    const T S1 = T(0.7818314824680298), S2 = T(0.9749279121818236), S3 = T(0.4338837391175581);
    const V s0 = t[0] + t[6], s1 = t[1] + t[5], s2 = t[2] + t[4];
    const V d0 = t[0] - t[6], d1 = t[1] - t[5], d2 = t[2] - t[4];
    const V m = t[3];
    K[0] = ((s1 + s0) + s2) + m;
    K[1] = d2 * S3 + (d1 * S1 + d0 * S2);
    K[2] = -((s2 * C1 + (s1 * C2 + s0 * C3)) + m);
    K[3] = -(d2 * S2 + (d1 * S3 - d0 * S1));
    K[4] = ((s0 * C1 + s1 * C3) + s2 * C2) + m;
    K[5] = d2 * S1 + (d0 * S3 - d1 * S2);
    K[6] = -(((s1 * C1 + s0 * C2) + s2 * C3) + m);
}

// DCT-II of 14: the seven-point DCT-II of the folded sums gives the even
// outputs; the seven-point DCT-II of the folded differences, scaled by
// sqrt(1/2) with the signs of cos((2j+1) pi/4), gives the odd ones.
template <class T, class V>
inline void dct2_14(const V (&a)[14], V (&X)[14]) {
    const T h = kSqrtHalf<T>;
    V p[7];
    V g[7];
    for (std::size_t j = 0; j < 7; ++j) {
        p[j] = a[j] + a[13 - j];
        // Sign + for j = 0, 3, 4; - (operands swapped) for j = 1, 2, 5, 6.
        g[j] = (j == 0 || j == 3 || j == 4) ? (a[j] - a[13 - j]) * h : (a[13 - j] - a[j]) * h;
    }
    V E[7];
    V G[7];
    dct2_7_folded<T, V>(p, E);
    dct2_7_folded<T, V>(g, G);
    for (std::size_t m = 0; m < 7; ++m) X[2 * m] = E[m];
    X[7] = G[0];
    X[1] = G[3] + G[4];
    X[3] = G[2] + G[5];
    X[5] = G[1] + G[6];
    X[9] = G[1] - G[6];
    X[11] = G[2] - G[5];
    X[13] = G[3] - G[4];
}

// The pow-2 steps of the DCT-II of 16. `t` points at the pairs (cos, sin) of
// the table: entry 0 cos(pi/8), 1 pi/16, 2 3pi/16, 3 pi/8 again, 4..7
// (2k+1) pi/32.
namespace pow2 {

template <class T, class V>
inline void rot(const T* t, std::size_t k, const V& u, const V& v, V& first, V& second) {
    first = t[2 * k] * u + t[2 * k + 1] * v;
    second = t[2 * k + 1] * u - t[2 * k] * v;
}

// The second member of rot, negated: the operands of its subtraction swapped.
template <class T, class V>
inline V rot_second_negated(const T* t, std::size_t k, const V& u, const V& v) {
    return t[2 * k] * v - t[2 * k + 1] * u;
}

template <class T, class V>
inline void dct2_4(const T* t, std::size_t k, const V (&w)[4], V (&out)[4]) {
    const V s0 = w[0] + w[3], s1 = w[1] + w[2], d0 = w[0] - w[3], d1 = w[1] - w[2];
    out[0] = s0 + s1;
    out[1] = t[2 * k] * d0 + t[2 * k + 1] * d1;
    out[2] = (s0 - s1) * kSqrtHalf<T>;
    out[3] = t[2 * k + 1] * d0 - t[2 * k] * d1;
}

// DCT-IV of 4 from two DCT-II of 2, rotations by entries 1 and 2.
template <class T, class V>
inline void dct4_4(const T* t, const V (&w)[4], V (&out)[4]) {
    V p0, q0;
    rot<T, V>(t, 1, w[0], w[3], p0, q0);
    const V p1 = t[4] * w[1] + t[5] * w[2];
    const V q1 = rot_second_negated<T, V>(t, 2, w[1], w[2]);
    const V P0 = p0 + p1, P1 = (p0 - p1) * kSqrtHalf<T>;
    const V Q0 = q0 + q1, Q1 = (q0 - q1) * kSqrtHalf<T>;
    out[0] = P0;
    out[1] = P1 + Q1;
    out[2] = P1 - Q1;
    out[3] = Q0;
}

// DCT-IV of 8 from two DCT-II of 4 (entries 0 and 3), rotations by entries 4..7.
template <class T, class V>
inline void dct4_8(const T* t, const V (&w)[8], V (&out)[8]) {
    V p[4];
    V q[4];
    for (std::size_t n = 0; n < 4; ++n) {
        if (n % 2 == 0) {
            rot<T, V>(t, 4 + n, w[n], w[7 - n], p[n], q[n]);
        } else {
            p[n] = t[2 * (4 + n)] * w[n] + t[2 * (4 + n) + 1] * w[7 - n];
            q[n] = rot_second_negated<T, V>(t, 4 + n, w[n], w[7 - n]);
        }
    }
    V P[4];
    V Q[4];
    dct2_4<T, V>(t, 0, p, P);
    dct2_4<T, V>(t, 3, q, Q);
    out[0] = P[0];
    out[1] = P[1] + Q[3];
    out[2] = P[1] - Q[3];
    out[3] = P[2] + Q[2];
    out[4] = P[2] - Q[2];
    out[5] = P[3] + Q[1];
    out[6] = P[3] - Q[1];
    out[7] = Q[0];
}

template <class T, class V>
inline void dct2_8(const T* t, const V (&w)[8], V (&out)[8]) {
    V g[4];
    V h[4];
    for (std::size_t n = 0; n < 4; ++n) {
        g[n] = w[n] + w[7 - n];
        h[n] = w[n] - w[7 - n];
    }
    V even[4];
    V odd[4];
    dct2_4<T, V>(t, 0, g, even);
    dct4_4<T, V>(t, h, odd);
    for (std::size_t m = 0; m < 4; ++m) {
        out[2 * m] = even[m];
        out[2 * m + 1] = odd[m];
    }
}

}  // namespace pow2

// DCT-II of 16: the DCT-II of 8 of the folded sums, the DCT-IV of 8 of the
// folded differences; `t` as in pow2.
template <class T, class V>
inline void dct2_16(const V (&v)[16], V (&X)[16], const T* t) {
    V g[8];
    V h[8];
    for (std::size_t n = 0; n < 8; ++n) {
        g[n] = v[n] + v[15 - n];
        h[n] = v[n] - v[15 - n];
    }
    V even[8];
    V odd[8];
    pow2::dct2_8<T, V>(t, g, even);
    pow2::dct4_8<T, V>(t, h, odd);
    for (std::size_t m = 0; m < 8; ++m) {
        X[2 * m] = even[m];
        X[2 * m + 1] = odd[m];
    }
}

}  // namespace kelto::dct4_even
