// DCT-IV butterflies of the even lengths 6, 10, 12, 14, 18, 20, 22, 24, 28
// and 32: each mirrored pair is rotated, both halves go through a DCT-II of
// half the length (written out inline), and the two results are interleaved.
#pragma once

#include <array>
#include <cstddef>

#include "butterflies.h"
#include "type2/butterfly11.h"
#include "type4/half_dct2.h"

namespace kelto {

namespace dct4_even {

// Three-point DCT-II; g = cos(pi/6) from the table.
template <class T, class V>
inline void dct2_3(const V (&u)[3], V (&X)[3], T g) {
    const V t = u[0] + u[2];
    X[0] = t + u[1];
    X[1] = (u[0] - u[2]) * g;
    X[2] = t * T(0.5) - u[1];
}

// Five-point DCT-II folded on its symmetry; k_j = cos(j pi/10).
template <class T, class V>
inline void dct2_5(const V (&u)[5], V (&X)[5]) {
    const T k1 = T(0.9510565162951535), k2 = T(0.8090169943749475), k3 = T(0.5877852522924731),
            k4 = T(0.30901699437494745);
    const V p0 = u[0] + u[4], p1 = u[1] + u[3];
    const V q0 = u[0] - u[4], q1 = u[1] - u[3];
    X[0] = (p0 + p1) + u[2];
    X[1] = k1 * q0 + k3 * q1;
    X[2] = (k2 * p0 - k4 * p1) - u[2];
    X[3] = k3 * q0 - k1 * q1;
    X[4] = (k4 * p0 - k2 * p1) + u[2];
}

// Seven-point DCT-II folded on its symmetry; k_j = cos(j pi/14).
template <class T, class V>
inline void dct2_7(const V (&u)[7], V (&X)[7]) {
    const T k1 = T(0.9749279121818236), k2 = T(0.9009688679024191), k3 = T(0.7818314824680298),
            k4 = T(0.6234898018587335), k5 = T(0.4338837391175581), k6 = T(0.2225209339563144);
    const V p0 = u[0] + u[6], p1 = u[1] + u[5], p2 = u[2] + u[4];
    const V q0 = u[0] - u[6], q1 = u[1] - u[5], q2 = u[2] - u[4];
    X[0] = ((p0 + p1) + p2) + u[3];
    X[1] = (k1 * q0 + k3 * q1) + k5 * q2;
    X[2] = ((k2 * p0 + k6 * p1) - k4 * p2) - u[3];
    X[3] = (k3 * q0 - k5 * q1) - k1 * q2;
    X[4] = ((k4 * p0 - k2 * p1) - k6 * p2) + u[3];
    X[5] = (k5 * q0 - k1 * q1) + k3 * q2;
    X[6] = ((k6 * p0 - k4 * p1) + k2 * p2) - u[3];
}

// Six-point DCT-II: the three-point one on the sums, a three-point DCT-IV on
// the differences.
template <class T, class V>
inline void dct2_6(const V (&u)[6], V (&X)[6], T g) {
    const V p[3] = {u[0] + u[5], u[1] + u[4], u[2] + u[3]};
    const V q0 = u[0] - u[5], q1 = u[1] - u[4], q2 = u[2] - u[3];
    V even[3];
    dct2_3<T, V>(p, even, g);
    X[0] = even[0];
    X[2] = even[1];
    X[4] = even[2];
    const T h = kSqrtHalf<T>;
    const V e0 = h * q0, e1 = h * q1, e2 = h * q2;
    const V diff = e0 - e2;
    const V P = (e0 + e2) * g;
    const V Q = diff * T(0.5);
    const V Qe = Q + e1;
    X[1] = P + Qe;
    X[5] = P - Qe;
    X[3] = diff - e1;
}

}  // namespace dct4_even

// twiddles: the N/2 pairs (cos, sin) of (2n+1) pi/(4N), then for lengths 6
// and 12 the value cos(pi/6); for 24 the pair of pi/8 and cos(pi/6); for 32
// the pairs of pi/8, pi/16, 3pi/16, pi/8 again and (2k+1) pi/32, k = 0..3.
template <class T, std::size_t N, std::size_t K>
class Dct4ButterflyEven final : public ButterflyExecutor<T, Dct4ButterflyEven<T, N, K>, N> {
    static constexpr std::size_t M = N / 2;

public:
    explicit Dct4ButterflyEven(std::array<T, K> twiddles) : tw_(twiddles) {}

    const std::array<T, K>& twiddles() const { return tw_; }

    template <class V>
    void kernel(const V (&x)[N], V (&y)[N]) const {
        V a[M];
        V b[M];
        for (std::size_t n = 0; n < M; ++n) {
            const T c = tw_[2 * n];
            const T s = tw_[2 * n + 1];
            a[n] = c * x[n] + s * x[N - 1 - n];
            b[n] = n % 2 == 0 ? s * x[n] - c * x[N - 1 - n] : c * x[N - 1 - n] - s * x[n];
        }
        V E[M];
        V F[M];
        if constexpr (M == 3) {
            dct4_even::dct2_3<T, V>(a, E, tw_[N]);
            dct4_even::dct2_3<T, V>(b, F, tw_[N]);
        } else if constexpr (M == 5) {
            dct4_even::dct2_5<T, V>(a, E);
            dct4_even::dct2_5<T, V>(b, F);
        } else if constexpr (M == 6) {
            dct4_even::dct2_6<T, V>(a, E, tw_[N]);
            dct4_even::dct2_6<T, V>(b, F, tw_[N]);
        } else if constexpr (M == 7) {
            dct4_even::dct2_7<T, V>(a, E);
            dct4_even::dct2_7<T, V>(b, F);
        } else if constexpr (M == 9) {
            dct4_even::dct2_9<T, V>(a, E);
            dct4_even::dct2_9<T, V>(b, F);
        } else if constexpr (M == 10) {
            dct4_even::dct2_10<T, V>(a, E);
            dct4_even::dct2_10<T, V>(b, F);
        } else if constexpr (M == 11) {
            const Dct2Butterfly11<T> inner;
            inner.kernel(a, E);
            inner.kernel(b, F);
        } else if constexpr (M == 12) {
            dct4_even::dct2_12<T, V>(a, E, tw_.data() + N);
            dct4_even::dct2_12<T, V>(b, F, tw_.data() + N);
        } else if constexpr (M == 14) {
            dct4_even::dct2_14<T, V>(a, E);
            dct4_even::dct2_14<T, V>(b, F);
        } else {
            static_assert(M == 16);
            dct4_even::dct2_16<T, V>(a, E, tw_.data() + N);
            dct4_even::dct2_16<T, V>(b, F, tw_.data() + N);
        }
        y[0] = E[0];
        y[N - 1] = F[0];
        for (std::size_t k = 1; k < M; ++k) {
            y[2 * k - 1] = E[k] + F[M - k];
            y[2 * k] = E[k] - F[M - k];
        }
    }

private:
    std::array<T, K> tw_;
};

template <class T>
using Dct4Butterfly6 = Dct4ButterflyEven<T, 6, 7>;
template <class T>
using Dct4Butterfly10 = Dct4ButterflyEven<T, 10, 10>;
template <class T>
using Dct4Butterfly12 = Dct4ButterflyEven<T, 12, 13>;
template <class T>
using Dct4Butterfly14 = Dct4ButterflyEven<T, 14, 14>;
template <class T>
using Dct4Butterfly18 = Dct4ButterflyEven<T, 18, 18>;
template <class T>
using Dct4Butterfly20 = Dct4ButterflyEven<T, 20, 20>;
template <class T>
using Dct4Butterfly22 = Dct4ButterflyEven<T, 22, 22>;
template <class T>
using Dct4Butterfly24 = Dct4ButterflyEven<T, 24, 27>;
template <class T>
using Dct4Butterfly28 = Dct4ButterflyEven<T, 28, 28>;
template <class T>
using Dct4Butterfly32 = Dct4ButterflyEven<T, 32, 48>;

// The table of length N with K entries, computed with sincospi of T.
template <class T, std::size_t N, std::size_t K>
std::array<T, K> make_dct4_even_twiddles();

#define KELTO_DCT4_EVEN_EXTERN(N, K)                       \
    extern template class Dct4ButterflyEven<float, N, K>; \
    extern template class Dct4ButterflyEven<double, N, K>;
KELTO_DCT4_EVEN_EXTERN(6, 7)
KELTO_DCT4_EVEN_EXTERN(10, 10)
KELTO_DCT4_EVEN_EXTERN(12, 13)
KELTO_DCT4_EVEN_EXTERN(14, 14)
KELTO_DCT4_EVEN_EXTERN(18, 18)
KELTO_DCT4_EVEN_EXTERN(20, 20)
KELTO_DCT4_EVEN_EXTERN(22, 22)
KELTO_DCT4_EVEN_EXTERN(24, 27)
KELTO_DCT4_EVEN_EXTERN(28, 28)
KELTO_DCT4_EVEN_EXTERN(32, 48)
#undef KELTO_DCT4_EVEN_EXTERN

}  // namespace kelto
