// DCT-II kernels of lengths 5, 8 and 9, written once over a lane type V with
// constants of type T; the longer AVX butterflies run them on their folded
// or regrouped values. Internal linkage: include only from AVX units.
#pragma once

#include <type_traits>

#include "avx/lanes.h"
#include "avx/target.h"

namespace kelto {
namespace {

// A constant as written for each precision (the f32 value is not always the
// nearest float of the f64 literal's decimal, so both are kept verbatim).
template <class T>
constexpr T lit(double d, float f) {
    if constexpr (std::is_same_v<T, float>)
        return f;
    else
        return d;
}

template <class T>
inline constexpr T kAvxSqrtHalf = lit<T>(0.7071067811865476, 0.70710677f);

// Length 5: C1 = cos(2pi/5), C2 = cos(4pi/5), S1 = sin(2pi/5), S2 = sin(pi/5).
template <class T>
struct Dct5Consts {
    static constexpr T C1 = lit<T>(0.30901699437494745, 0.309017f);
    static constexpr T C2 = lit<T>(-0.8090169943749475, -0.809017f);
    static constexpr T S1 = lit<T>(0.9510565162951535, 0.95105654f);
    static constexpr T S2 = lit<T>(0.5877852522924731, 0.58778524f);
};

template <class T, class V>
KELTO_AVX2 inline void dct2_kernel5(const V (&x)[5], V (&y)[5]) {
    using K = Dct5Consts<T>;
    const V s = x[0] + x[4];
    const V t = x[1] + x[3];
    const V d = x[0] - x[4];
    const V e = x[1] - x[3];
    y[0] = (s + t) + x[2];
    y[1] = fmadd(e, V(K::S2), d * K::S1);
    y[2] = -(fmadd(t, V(K::C1), s * K::C2) + x[2]);
    y[3] = -fmadd(V(K::S1), e, d * (-K::S2));
    y[4] = fmadd(V(K::C2), t, s * K::C1) + x[2];
}

// Length 8 over k = cos(pi/8), sin(pi/8), cos(pi/16), sin(pi/16),
// cos(3pi/16), sin(3pi/16).
template <class T, class V>
KELTO_AVX2 inline void dct2_kernel8(const T* k, const V (&x)[8], V (&y)[8]) {
    const T a = k[0], b = k[1], c = k[2], d = k[3], e = k[4], f = k[5];
    const T r = kAvxSqrtHalf<T>;
    const V P0 = x[0] + x[7];
    const V P1 = x[1] + x[6];
    const V P2 = x[2] + x[5];
    const V P3 = x[3] + x[4];
    const V R = P3 + P0;
    const V Tt = P2 + P1;
    const V Q = P0 - P3;
    const V S = P2 - P1;
    y[0] = Tt + R;
    y[4] = (R - Tt) * r;
    y[2] = fmadd(Q, V(a), -(S * b));
    y[6] = fmadd(V(a), S, Q * b);
    const V D0 = x[0] - x[7];
    const V D1 = x[1] - x[6];
    const V D2 = x[2] - x[5];
    const V D3 = x[3] - x[4];
    const V G = fmadd(D0, V(c), D3 * d);
    const V F = fmadd(D1, V(e), D2 * f);
    y[1] = F + G;
    const V U = fmadd(V(c), D3, -(D0 * d));
    const V W0 = fmadd(V(e), D2, -(D1 * f));
    y[7] = W0 - U;
    const V W = (G - F) * r;
    const V Z = (W0 + U) * r;
    y[3] = W - Z;
    y[5] = W + Z;
}

template <class T>
struct Dct9Consts {
    static constexpr T K1 = lit<T>(0.984807753012208, 0.9848077f);
    static constexpr T K3 = lit<T>(0.8660254037844386, 0.8660254f);
    static constexpr T K5 = lit<T>(0.6427876096865393, 0.64278764f);
    static constexpr T K7 = lit<T>(0.3420201433256687, 0.34202015f);
    static constexpr T J1 = lit<T>(0.9396926207859083, 0.9396926f);
    static constexpr T J2 = lit<T>(0.766044443118978, 0.76604444f);
    static constexpr T J4 = lit<T>(0.17364817766693041, 0.17364818f);
};

// Length 9: each output one chain of fused steps over the folded values.
template <class T, class V>
KELTO_AVX2 inline void dct2_kernel9(const V (&x)[9], V (&y)[9]) {
    using K = Dct9Consts<T>;
    const T h = T(-0.5);
    const V a0 = x[0] + x[8], a1 = x[1] + x[7], a2 = x[2] + x[6], a3 = x[3] + x[5];
    const V d0 = x[0] - x[8], d1 = x[1] - x[7], d2 = x[2] - x[6], d3 = x[3] - x[5];
    y[0] = x[4] + (a3 + (a2 + (a0 + a1)));
    y[1] = fmadd(d3, V(K::K7), fmadd(d2, V(K::K5), fmadd(d1, V(K::K3), d0 * K::K1)));
    y[2] = -(x[4] + fmadd(a3, V(K::J2), fmadd(a2, V(K::J4), fmadd(a1, V(h), a0 * (-K::J1)))));
    y[3] = -fmadd(d3, V(K::K3), fmadd(d2, V(K::K3), d0 * (-K::K3)));
    y[4] = x[4] + fmadd(a3, V(K::J4), fmadd(a2, V(-K::J1), fmadd(a1, V(h), a0 * K::J2)));
    y[5] = fmadd(d3, V(K::K1), fmadd(d2, V(-K::K7), fmadd(d1, V(-K::K3), d0 * K::K5)));
    y[6] = -(x[4] + fmadd(a3, V(h), fmadd(a2, V(h), a1 + a0 * h)));
    y[7] = -fmadd(d3, V(K::K5), fmadd(d2, V(-K::K1), fmadd(d1, V(K::K3), d0 * (-K::K7))));
    y[8] = x[4] + fmadd(a3, V(-K::J1), fmadd(a2, V(K::J2), fmadd(a1, V(h), a0 * K::J4)));
}

}  // namespace
}  // namespace kelto
