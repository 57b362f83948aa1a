// The nested power-of-two DCT-III kernels, written once over a lane type V
// (see butterflies.h) so that the butterflies of lengths 2, 4, 8 and 16 share
// them and a longer one reproduces a shorter one bit for bit.
//
// Every product is its own rounded operation; the first input carries the
// weight 1/2, which the length-2 kernel applies with its factor 0.5.
#pragma once

#include <cstddef>

#include "butterflies.h"

namespace kelto::dct3_steps {

template <class T, class V>
inline void k2(const V& x0, const V& x1, V& y0, V& y1) {
    const V a = x0 * T(0.5);
    const V b = x1 * kSqrtHalf<T>;
    y0 = a + b;
    y1 = a - b;
}

// (c, s) = (cos pi/8, sin pi/8).
template <class T, class V>
inline void k4(const V (&x)[4], V (&y)[4], T c, T s) {
    V e0, e1;
    k2<T>(x[0], x[2], e0, e1);
    const V o0 = (x[1] * c) + (x[3] * s);
    const V o1 = (x[1] * s) - (x[3] * c);
    y[0] = e0 + o0;
    y[1] = e1 + o1;
    y[2] = e1 - o1;
    y[3] = e0 - o0;
}

// Joins the half-length result E with the quarter-length results A (of the
// summed odd inputs) and B (of the differenced ones) through the rotation
// pairs rot[2j], rot[2j+1] = cos, sin of (2j+1) pi / (2N).
template <class T, class V, std::size_t N>
inline void join(const V (&e)[N / 2], const V (&a)[N / 4], const V (&b)[N / 4], const T* rot, V (&y)[N]) {
    constexpr std::size_t H = N / 2;
    constexpr std::size_t Q = N / 4;
    V o[H];
    for (std::size_t j = 0; j < Q; ++j) {
        const T c = rot[2 * j];
        const T s = rot[2 * j + 1];
        if (j % 2 == 0) {
            o[j] = (a[j] * c) + (b[j] * s);
            o[H - 1 - j] = (a[j] * s) - (b[j] * c);
        } else {
            o[j] = (a[j] * c) - (b[j] * s);
            o[H - 1 - j] = (a[j] * s) + (b[j] * c);
        }
    }
    for (std::size_t k = 0; k < H; ++k) {
        y[k] = e[k] + o[k];
        y[N - 1 - k] = e[k] - o[k];
    }
}

// The odd inputs folded for the two quarter kernels: u the neighbouring sums,
// w the differences taken from the end; both start with a doubled input that
// the quarter kernel halves again.
template <class V, std::size_t N>
inline void fold_odd(const V (&x)[N], V (&u)[N / 4], V (&w)[N / 4]) {
    constexpr std::size_t Q = N / 4;
    u[0] = x[1] + x[1];
    w[0] = x[N - 1] + x[N - 1];
    for (std::size_t j = 1; j < Q; ++j) {
        u[j] = x[4 * j - 1] + x[4 * j + 1];
        w[j] = x[N - 1 - 4 * j] - x[N + 1 - 4 * j];
    }
}

// t: pairs tw(1/16), tw(3/16), tw(1/8).
template <class T, class V>
inline void k8(const V (&x)[8], V (&y)[8], const T* t) {
    V ev[4] = {x[0], x[2], x[4], x[6]};
    V e[4];
    k4<T>(ev, e, t[4], t[5]);
    V u[2], w[2];
    fold_odd<V, 8>(x, u, w);
    V a[2], b[2];
    k2<T>(u[0], u[1], a[0], a[1]);
    k2<T>(w[0], w[1], b[0], b[1]);
    join<T, V, 8>(e, a, b, t, y);
}

// t: pairs tw(1/32), tw(3/32), tw(5/32), tw(7/32), tw(1/8), tw(1/8), then the
// three pairs of the length-8 kernel.
template <class T, class V>
inline void k16(const V (&x)[16], V (&y)[16], const T* t) {
    V ev[8];
    for (std::size_t i = 0; i < 8; ++i) ev[i] = x[2 * i];
    V e[8];
    k8<T>(ev, e, t + 12);
    V u[4], w[4];
    fold_odd<V, 16>(x, u, w);
    V a[4], b[4];
    k4<T>(u, a, t[8], t[9]);
    k4<T>(w, b, t[10], t[11]);
    join<T, V, 16>(e, a, b, t, y);
}

}  // namespace kelto::dct3_steps
