// The arithmetic shared by the AVX2/FMA DCT-IV kernels of odd lengths and odd
// radices, written once over a lane type V (a scalar T, `F64x4` or `F32x8`;
// see avx/lanes.h), so a value computed in a lane has the bits of the same
// value computed alone.
//
// Every coefficient is sin(r pi / (2p)) up to its sign for a whole r in
// 0 .. p (cos x = sin(pi/2 - x)); the kernels take the literals of these
// sines from avx/type4/sines.h. A zero coefficient drops its term, a
// coefficient of +-1 becomes a plain addition or subtraction, every other
// term is one fused multiply-add, negative ones by the negated literal.
//
// Internal linkage throughout: include only from AVX units.
#pragma once

#include <cstddef>
#include <type_traits>

#include "avx/lanes.h"
#include "avx/target.h"
#include "avx/type4/sines.h"

namespace kelto {
namespace {

// sign * sin(r pi / (2p)), with r in 0 .. p.
struct SineUnit {
    int sign;
    unsigned r;
};

// sin(a pi / (2p)) as a SineUnit.
constexpr SineUnit sin_units(long a, unsigned p) {
    const long full = 4L * p;
    a %= full;
    if (a < 0) a += full;
    int sign = 1;
    if (a >= 2L * p) {
        a -= 2L * p;
        sign = -1;
    }
    if (a > static_cast<long>(p)) a = 2L * p - a;
    return {sign, static_cast<unsigned>(a)};
}

// cos(a pi / (2p)) = sin((p - a) pi / (2p)).
constexpr SineUnit cos_units(long a, unsigned p) { return sin_units(static_cast<long>(p) - a, p); }

template <class T, unsigned P>
constexpr T sine_literal(unsigned r) {
    if constexpr (std::is_same_v<T, double>) return Dct4Sines<P>::kD[r];
    else return Dct4Sines<P>::kF[r];
}

// The coefficient as a signed literal (never 0 or +-1 where it is used).
template <class T, unsigned P>
constexpr T coefficient(SineUnit u) {
    return u.sign > 0 ? sine_literal<T, P>(u.r) : -sine_literal<T, P>(u.r);
}

// acc + u * a.
template <class T, unsigned P, class V>
KELTO_AVX2 inline V accumulate(V acc, V a, SineUnit u) {
    if (u.r == 0) return acc;
    if (u.r == P) return u.sign > 0 ? acc + a : acc - a;
    return fmadd(a, V(coefficient<T, P>(u)), acc);
}

// The first term of a sum: a plain product (its coefficient is never 0 or
// +-1, which `first_terms_are_products` checks at compile time).
template <class T, unsigned P, class V>
KELTO_AVX2 inline V product(V a, SineUnit u) {
    return a * V(coefficient<T, P>(u));
}

constexpr bool is_product(SineUnit u, unsigned p) { return u.r != 0 && u.r != p; }

// The DCT-IV of an odd length N = 2M + 1 over the folded pairs n, N-1-n:
// middle m = x_M h; u_n = (x_n + x_{N-1-n}) h, w_n = (x_n - x_{N-1-n}) h;
// with phi_n = pi (N + 2n + 1) / (4N): p_n = u_n sin phi_n + w_n cos phi_n,
// q_n = u_n cos phi_n - w_n sin phi_n; y_0 = m + (p_0 + p_1 + ...);
// with alpha = pi j (2n + 1) / N: c_j = sum p_n cos alpha -+ m,
// s_j = sum q_n sin alpha; y_{2j-1} = c_j - s_j, y_{2j} = c_j + s_j.
template <class T, std::size_t N>
struct Dct4OddKernel {
    static constexpr unsigned kN = static_cast<unsigned>(N);
    static constexpr unsigned kM = (kN - 1) / 2;

    static constexpr bool first_terms_are_products() {
        for (unsigned n = 0; n < kM; ++n) {
            const long phi = (kN + 2 * n + 1) / 2;
            if (!is_product(sin_units(phi, kN), kN) || !is_product(cos_units(phi, kN), kN)) return false;
        }
        for (unsigned j = 1; j <= kM; ++j)
            if (!is_product(cos_units(2 * j, kN), kN) || !is_product(sin_units(2 * j, kN), kN)) return false;
        return true;
    }
    static_assert(N % 2 == 1 && N >= 3 && first_terms_are_products());

    template <class V>
    KELTO_AVX2 void operator()(const V (&x)[N], V (&y)[N]) const {
        const V h(sqrt_half_literal<T>());
        const V mid = x[kM] * h;
        V p[kM];
        V q[kM];
#pragma GCC unroll 16
        for (unsigned n = 0; n < kM; ++n) {
            const V u = (x[n] + x[kN - 1 - n]) * h;
            const V w = (x[n] - x[kN - 1 - n]) * h;
            const long phi = (kN + 2 * n + 1) / 2;
            const T sp = coefficient<T, kN>(sin_units(phi, kN));
            const T cp = coefficient<T, kN>(cos_units(phi, kN));
            p[n] = fmadd(u, V(sp), w * V(cp));
            q[n] = fmadd(u, V(cp), w * V(-sp));
        }
        V acc = p[0];
#pragma GCC unroll 16
        for (unsigned n = 1; n < kM; ++n) acc = acc + p[n];
        y[0] = mid + acc;
#pragma GCC unroll 16
        for (unsigned j = 1; j <= kM; ++j) {
            V c = product<T, kN>(p[0], cos_units(2 * j, kN));
#pragma GCC unroll 16
            for (unsigned n = 1; n < kM; ++n) c = accumulate<T, kN>(c, p[n], cos_units(2L * j * (2 * n + 1), kN));
            c = (j & 1) != 0 ? c - mid : c + mid;
            V s = product<T, kN>(q[0], sin_units(2 * j, kN));
#pragma GCC unroll 16
            for (unsigned n = 1; n < kM; ++n) s = accumulate<T, kN>(s, q[n], sin_units(2L * j * (2 * n + 1), kN));
            y[2 * j - 1] = c - s;
            y[2 * j] = c + s;
        }
    }
};

// The p-point combination of a radix-p DCT-IV step, Q = (p - 1)/2 pairs:
// from the middle value z and the rotated pairs g_j, h_j,
//   y0 = g_0 + (z + (g_{Q-1} + ( ... + (g_2 + g_1))));
//   A_h = sum_j cos(pi h (2j + 1) / p) g_j -+ z (minus for odd h),
//   B_h = sum_j sin(pi h (2j + 1) / p) h_j,
//   fw[h-1] = A_h + B_h, bw[h-1] = A_h - B_h, for h = 1 .. Q;
// each sum starts with the product of its j = 0 term and adds j = 1 .. Q-1
// in order.
template <class T, unsigned P>
struct RadixCombine {
    static constexpr unsigned kQ = (P - 1) / 2;

    static constexpr bool first_terms_are_products() {
        for (unsigned h = 1; h <= kQ; ++h)
            if (!is_product(cos_units(2 * h, P), P) || !is_product(sin_units(2 * h, P), P)) return false;
        return true;
    }
    static_assert(P % 2 == 1 && P >= 3 && first_terms_are_products());

    template <class V>
    KELTO_AVX2 static void run(V z, const V (&g)[kQ], const V (&hh)[kQ], V& y0, V (&fw)[kQ], V (&bw)[kQ]) {
        if constexpr (kQ == 1) {
            y0 = g[0] + z;
        } else {
            V t = g[1];
#pragma GCC unroll 16
            for (unsigned j = 2; j < kQ; ++j) t = g[j] + t;
            y0 = g[0] + (z + t);
        }
#pragma GCC unroll 16
        for (unsigned h = 1; h <= kQ; ++h) {
            V e = product<T, P>(g[0], cos_units(2 * h, P));
#pragma GCC unroll 16
            for (unsigned j = 1; j < kQ; ++j) e = accumulate<T, P>(e, g[j], cos_units(2L * h * (2 * j + 1), P));
            e = (h & 1) != 0 ? e - z : e + z;
            V f = product<T, P>(hh[0], sin_units(2 * h, P));
#pragma GCC unroll 16
            for (unsigned j = 1; j < kQ; ++j) f = accumulate<T, P>(f, hh[j], sin_units(2L * h * (2 * j + 1), P));
            fw[h - 1] = e + f;
            bw[h - 1] = e - f;
        }
    }
};

}  // namespace
}  // namespace kelto
