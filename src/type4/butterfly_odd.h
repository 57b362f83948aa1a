// DCT-IV butterflies of the odd lengths 1 to 13: each mirrored pair about the
// middle is folded and scaled by sqrt(1/2), rotated by j pi/(2N), and the
// outputs are formed pairwise from the rotated values and the scaled middle.
// The kernel is stated once over the length; its loops run over constants
// only, so every length compiles to straight-line code without a table.
#pragma once

#include <cstddef>

#include "butterflies.h"

namespace kelto {

// cos(r pi/N) and sin(r pi/N) for r = 1 .. (N-1)/2, as 64-bit literals (the
// 32-bit kernels round them to float); index 0 is unused.
template <std::size_t N>
struct Dct4OddConstants;

template <>
struct Dct4OddConstants<1> {
    static constexpr double kCos[] = {0.0};
    static constexpr double kSin[] = {0.0};
};

template <>
struct Dct4OddConstants<3> {
    static constexpr double kCos[] = {0.0, 0.5};
    static constexpr double kSin[] = {0.0, 0.8660254037844386};
};

template <>
struct Dct4OddConstants<5> {
    static constexpr double kCos[] = {0.0, 0.8090169943749475, 0.30901699437494745};
    static constexpr double kSin[] = {0.0, 0.5877852522924731, 0.9510565162951535};
};

template <>
struct Dct4OddConstants<7> {
    static constexpr double kCos[] = {0.0, 0.9009688679024191, 0.6234898018587336, 0.22252093395631445};
    static constexpr double kSin[] = {0.0, 0.4338837391175581, 0.7818314824680298, 0.9749279121818236};
};

template <>
struct Dct4OddConstants<9> {
    static constexpr double kCos[] = {0.0, 0.9396926207859084, 0.766044443118978, 0.5, 0.17364817766693041};
    static constexpr double kSin[] = {0.0, 0.3420201433256687, 0.6427876096865393, 0.8660254037844386, 0.984807753012208};
};

template <>
struct Dct4OddConstants<11> {
    static constexpr double kCos[] = {0.0, 0.9594929736144974, 0.8412535328311812, 0.6548607339452851, 0.41541501300188644, 0.14231483827328512};
    static constexpr double kSin[] = {0.0, 0.28173255684142967, 0.5406408174555976, 0.7557495743542583, 0.9096319953545183, 0.9898214418809327};
};

template <>
struct Dct4OddConstants<13> {
    static constexpr double kCos[] = {0.0, 0.970941817426052, 0.8854560256532099, 0.7485107481711011, 0.5680647467311559, 0.35460488704253557, 0.120536680255323};
    static constexpr double kSin[] = {0.0, 0.23931566428755774, 0.4647231720437685, 0.6631226582407952, 0.8229838658936564, 0.9350162426854148, 0.992708874098054};
};

namespace dct4_odd {

// The factor of a rotated value in an output pair: reduction of the angle
// a pi/N to one literal index r (0 for the angle 0: cosine 1, sine 0) with
// the signs of its cosine and sine.
struct Factor {
    std::size_t r;
    int cos_sign;
    int sin_sign;
};

constexpr Factor reduce(std::size_t a, std::size_t n) {
    const std::size_t m = (n - 1) / 2;
    a %= 2 * n;
    if (a == 0) return {0, 1, 0};
    if (a <= m) return {a, 1, 1};
    if (a < n) return {n - a, -1, 1};
    if (a <= n + m) return {a - n, -1, -1};
    return {2 * n - a, 1, -1};
}

}  // namespace dct4_odd

template <class T, std::size_t N>
class Dct4ButterflyOdd final : public ButterflyExecutor<T, Dct4ButterflyOdd<T, N>, N> {
    static_assert(N % 2 == 1);
    static constexpr std::size_t M = (N - 1) / 2;

    static T c(std::size_t r) { return static_cast<T>(Dct4OddConstants<N>::kCos[r]); }
    static T s(std::size_t r) { return static_cast<T>(Dct4OddConstants<N>::kSin[r]); }

    // Adds or subtracts `term` into `acc`, or starts it with the term.
    template <class V>
    static void accumulate(V& acc, bool& started, const V& term, int sign) {
        if (!started) {
            acc = sign > 0 ? term : -term;
            started = true;
        } else {
            acc = sign > 0 ? acc + term : acc - term;
        }
    }

public:
    template <class V>
    void kernel(const V (&x)[N], V (&y)[N]) const {
        const T h = kSqrtHalf<T>;
        if constexpr (N == 1) {
            y[0] = x[0] * h;
        } else {
            V a[M + 1];
            V b[M + 1];
            const V mid = x[M] * h;
            for (std::size_t j = 1; j <= M; ++j) {
                const V sj = (x[M - j] + x[M + j]) * h;
                const V dj = (x[M - j] - x[M + j]) * h;
                // theta_j = j pi/(2N) as a literal of the set.
                const T ct = j % 2 == 0 ? c(j / 2) : s((N - j) / 2);
                const T st = j % 2 == 0 ? s(j / 2) : c((N - j) / 2);
                a[j] = sj * ct + dj * st;
                b[j] = sj * st - dj * ct;
            }
            V acc = a[M];
            for (std::size_t j = M - 1; j >= 1; --j) acc = acc + a[j];
            y[0] = acc + mid;

            for (std::size_t q = 1; q <= M; ++q) {
                // (-1)^q on P and (-1)^(q+1) on Q are carried by the signs of
                // the terms: negation is exact.
                const int sign_p = q % 2 == 0 ? 1 : -1;
                V p{};
                V qq{};
                bool p_started = false;
                bool q_started = false;
                for (std::size_t j = M; j >= 1; --j) {
                    const dct4_odd::Factor f = dct4_odd::reduce(2 * j * q, N);
                    if (f.r == 0) {
                        accumulate(p, p_started, a[j], sign_p);
                    } else {
                        accumulate(p, p_started, V(a[j] * c(f.r)), sign_p * f.cos_sign);
                        accumulate(qq, q_started, V(b[j] * s(f.r)), -sign_p * f.sin_sign);
                    }
                }
                p = sign_p > 0 ? p + mid : p - mid;
                y[2 * q - 1] = p - qq;
                y[2 * q] = p + qq;
            }
        }
    }
};

template <class T>
using Dct4Butterfly1 = Dct4ButterflyOdd<T, 1>;
template <class T>
using Dct4Butterfly3 = Dct4ButterflyOdd<T, 3>;
template <class T>
using Dct4Butterfly5 = Dct4ButterflyOdd<T, 5>;
template <class T>
using Dct4Butterfly7 = Dct4ButterflyOdd<T, 7>;
template <class T>
using Dct4Butterfly9 = Dct4ButterflyOdd<T, 9>;
template <class T>
using Dct4Butterfly11 = Dct4ButterflyOdd<T, 11>;
template <class T>
using Dct4Butterfly13 = Dct4ButterflyOdd<T, 13>;

#define KELTO_DCT4_ODD_EXTERN(N)                       \
    extern template class Dct4ButterflyOdd<float, N>; \
    extern template class Dct4ButterflyOdd<double, N>;
KELTO_DCT4_ODD_EXTERN(1)
KELTO_DCT4_ODD_EXTERN(3)
KELTO_DCT4_ODD_EXTERN(5)
KELTO_DCT4_ODD_EXTERN(7)
KELTO_DCT4_ODD_EXTERN(9)
KELTO_DCT4_ODD_EXTERN(11)
KELTO_DCT4_ODD_EXTERN(13)
#undef KELTO_DCT4_ODD_EXTERN

}  // namespace kelto
