// DCT-IV butterflies of the lengths 2, 4, 8 and 16: each mirrored pair is
// rotated, the two halves go through a DCT-II of half the length, and sums and
// differences interleave them. A DCT-II of 4 or 8 splits into a DCT-II on the
// folded sums and a DCT-IV on the folded differences. The steps are inline
// templates, so each kernel compiles to straight-line code.
#pragma once

#include <array>
#include <cstddef>

#include "butterflies.h"

namespace kelto {

namespace dct4_pow2 {

template <class T, class V, std::size_t M>
inline void dct2(const V (&u)[M], V (&X)[M], const T* pi8, const T* pi16);

// DCT-IV of N values; rot holds the N/2 rotation pairs (cos, sin).
template <class T, class V, std::size_t N>
inline void dct4(const V (&x)[N], V (&y)[N], const T* rot, const T* pi8, const T* pi16) {
    constexpr std::size_t h = N / 2;
    V a[h];
    V b[h];
    for (std::size_t n = 0; n < h; ++n) {
        const T c = rot[2 * n];
        const T s = rot[2 * n + 1];
        a[n] = c * x[n] + s * x[N - 1 - n];
        b[h - 1 - n] = n % 2 == 0 ? s * x[n] - c * x[N - 1 - n] : c * x[N - 1 - n] - s * x[n];
    }
    V E[h];
    V O[h];
    dct2<T, V, h>(a, E, pi8, pi16);
    dct2<T, V, h>(b, O, pi8, pi16);
    y[0] = E[0];
    y[N - 1] = O[0];
    for (std::size_t k = 1; k < h; ++k) {
        if (k % 2 == 1) {
            y[2 * k - 1] = E[k] - O[h - k];
            y[2 * k] = E[k] + O[h - k];
        } else {
            y[2 * k - 1] = E[k] + O[h - k];
            y[2 * k] = E[k] - O[h - k];
        }
    }
}

template <class T, class V, std::size_t M>
inline void dct2(const V (&u)[M], V (&X)[M], const T* pi8, const T* pi16) {
    if constexpr (M == 1) {
        X[0] = u[0];
    } else if constexpr (M == 2) {
        X[0] = u[0] + u[1];
        X[1] = (u[0] - u[1]) * kSqrtHalf<T>;
    } else {
        constexpr std::size_t h = M / 2;
        V p[h];
        V q[h];
        for (std::size_t n = 0; n < h; ++n) {
            p[n] = u[n] + u[M - 1 - n];
            q[n] = u[n] - u[M - 1 - n];
        }
        V even[h];
        V odd[h];
        dct2<T, V, h>(p, even, pi8, pi16);
        // The DCT-IV of 2 turns by pi/8, the DCT-IV of 4 by pi/16 and 3 pi/16.
        dct4<T, V, h>(q, odd, h == 2 ? pi8 : pi16, pi8, pi16);
        for (std::size_t k = 0; k < h; ++k) {
            X[2 * k] = even[k];
            X[2 * k + 1] = odd[k];
        }
    }
}

}  // namespace dct4_pow2

// twiddles: length 2: sin(pi/8), cos(pi/8); length 4, 8, 16: the N/2 pairs
// (cos, sin) of (2n+1) pi/(4N), then for 8 and 16 the pair of pi/8, and for 16
// the pairs of pi/16 and 3 pi/16.
template <class T, std::size_t N, std::size_t K>
class Dct4ButterflyPow2 final : public ButterflyExecutor<T, Dct4ButterflyPow2<T, N, K>, N> {
public:
    explicit Dct4ButterflyPow2(std::array<T, K> twiddles) : tw_(twiddles) {}

    const std::array<T, K>& twiddles() const { return tw_; }

    template <class V>
    void kernel(const V (&x)[N], V (&y)[N]) const {
        if constexpr (N == 2) {
            const T s = tw_[0];
            const T c = tw_[1];
            y[0] = c * x[0] + s * x[1];
            y[1] = s * x[0] - c * x[1];
        } else {
            const T* pi8 = N >= 8 ? tw_.data() + N : nullptr;
            const T* pi16 = N >= 16 ? tw_.data() + N + 2 : nullptr;
            dct4_pow2::dct4<T, V, N>(x, y, tw_.data(), pi8, pi16);
        }
    }

private:
    std::array<T, K> tw_;
};

template <class T>
using Dct4Butterfly2 = Dct4ButterflyPow2<T, 2, 2>;
template <class T>
using Dct4Butterfly4 = Dct4ButterflyPow2<T, 4, 4>;
template <class T>
using Dct4Butterfly8 = Dct4ButterflyPow2<T, 8, 10>;
template <class T>
using Dct4Butterfly16 = Dct4ButterflyPow2<T, 16, 22>;

// The tables in the order above, computed with sincospi of T.
template <class T>
std::array<T, 2> make_dct4_butterfly2_twiddles();
template <class T, std::size_t N, std::size_t K>
std::array<T, K> make_dct4_pow2_twiddles();

#define KELTO_DCT4_POW2_EXTERN(N, K)                       \
    extern template class Dct4ButterflyPow2<float, N, K>; \
    extern template class Dct4ButterflyPow2<double, N, K>;
KELTO_DCT4_POW2_EXTERN(2, 2)
KELTO_DCT4_POW2_EXTERN(4, 4)
KELTO_DCT4_POW2_EXTERN(8, 10)
KELTO_DCT4_POW2_EXTERN(16, 22)
#undef KELTO_DCT4_POW2_EXTERN

}  // namespace kelto
