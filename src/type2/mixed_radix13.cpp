#include "type2/mixed_radix13.h"

#include <limits>
#include <memory>
#include <utility>

#include "checked.h"
#include "cpu_features.h"
#include "panic.h"
#include "type2/odd_radix_split.h"
#include "type2/odd_radix_twiddles.h"

namespace kelto {

namespace {

constexpr const char* kNotDivisible = "Mixed radix 13 should not be called on sizes no divisible by 13";
constexpr const char* kInnerMismatch = "Invalid DCT was received, thirteenth size is not multiple of full size";

constexpr std::size_t kHalf = 6;

// c_k = cos(2 pi k/13) and s_k = sin(pi k/13) as the butterfly uses them (c3,
// c4, c5 and s4 are these exact values, a few units in the last place off).
template <class T>
struct Radix13Constants {
    static constexpr T c1 = T(0.8854560256532099);
    static constexpr T c2 = T(0.5680647467311558);
    static constexpr T c3 = T(0.12053668025532298);
    static constexpr T c4 = T(-0.35460488704253573);
    static constexpr T c5 = T(-0.7485107481711012);
    static constexpr T c6 = T(-0.970941817426052);
    static constexpr T s1 = T(0.23931566428755777);
    static constexpr T s2 = T(0.46472317204376856);
    static constexpr T s3 = T(0.6631226582407952);
    static constexpr T s4 = T(0.8229838658936565);
    static constexpr T s5 = T(0.9350162426854148);
    static constexpr T s6 = T(0.992708874098054);

    // alpha(u, s) = cos(2 pi u s/13): row u-1, column s-1.
    static constexpr T kAlpha[kHalf][kHalf] = {
        {c1, c2, c3, c4, c5, c6},
        {c2, c4, c6, c5, c3, c1},
        {c3, c6, c4, c1, c2, c5},
        {c4, c5, c1, c3, c6, c2},
        {c5, c3, c2, c6, c1, c4},
        {c6, c1, c5, c2, c4, c3},
    };
    // beta(u, s) = sin(pi (2u-1) s/13): row u-1, column s-1.
    static constexpr T kBeta[kHalf][kHalf] = {
        {s1, s2, s3, s4, s5, s6},
        {s3, s6, s4, s1, -s2, -s5},
        {s5, s3, -s2, -s6, -s1, s4},
        {s6, -s1, -s5, s2, s4, -s3},
        {s4, -s5, s1, s3, -s6, s2},
        {s2, -s4, s6, -s5, s3, -s1},
    };
};

// coef[0] v[0] + coef[1] v[1] + ..., summed from the left.
template <class T>
inline T dot6(const T (&coef)[kHalf], const T (&v)[kHalf]) {
    T s = coef[0] * v[0];
    for (std::size_t u = 1; u < kHalf; ++u) s = s + coef[u] * v[u];
    return s;
}

}  // namespace

template <class T>
Dct2MixedRadix13<T>::Dct2MixedRadix13(AlignedBuffer<Complex<T>> tan_twiddles, AlignedBuffer<Complex<T>> cos_twiddles,
                                      ExecutorHandle<T> inner, std::uint64_t n)
    : tan_twiddles_(std::move(tan_twiddles)),
      cos_twiddles_(std::move(cos_twiddles)),
      inner_(std::move(inner)),
      length_(n) {
    inner_scratch_length_ = inner_->scratch_length();
    inner_length_ = n / 13;
    // Saturates: a requirement that cannot be expressed can never be met.
    scratch_length_ = checked_add(n, inner_scratch_length_).value_or(std::numeric_limits<std::uint64_t>::max());
}

template <class T>
Status Dct2MixedRadix13<T>::transform_block(const T* x, T* y, std::span<T> scratch) const {
    using C = Radix13Constants<T>;
    const std::size_t n = inner_length_;
    T* v[13];
    for (std::size_t r = 0; r < 13; ++r) v[r] = scratch.data() + r * n;

    // 1. Regroup: middle values, then pair sums and signed pair differences;
    // the block is only read here.
    split_odd_radix<T, 13>(x, scratch.data(), n);

    // 2. Thirteen inner transforms in one call (also for n = 1).
    if (auto r = inner_->execute_with_scratch(scratch.first(length_), scratch.subspan(length_, inner_scratch_length_));
        !r)
        return r;

    // Distance s = 1..6 from the middle: sums A_s = V[7-s], differences B_s = V[13-s].
    const T* sums[kHalf];
    const T* difs[kHalf];
    for (std::size_t s = 1; s <= kHalf; ++s) {
        sums[s - 1] = v[7 - s];
        difs[s - 1] = v[13 - s];
    }
    const T* mid = v[0];

    // 3a. Outputs at the multiples of n.
    {
        T a[kHalf];
        T b[kHalf];
        for (std::size_t s = 0; s < kHalf; ++s) {
            a[s] = sums[s][0];
            b[s] = difs[s][0];
        }
        const T m0 = mid[0];
        y[0] = a[5] + a[4] + a[3] + a[2] + a[1] + a[0] + m0;
        for (std::size_t u = 1; u <= kHalf; ++u) {
            const T even = m0 + dot6(C::kAlpha[u - 1], a);
            y[2 * u * n] = (u % 2 == 0) ? even : -even;
            const T odd = dot6(C::kBeta[u - 1], b);
            y[(2 * u - 1) * n] = (u % 2 == 1) ? odd : -odd;
        }
    }

    // 3b. Rotations and the thirteen-output chain of each inner index i.
    const Complex<T>* tt = tan_twiddles_.data();
    const Complex<T>* ct = cos_twiddles_.data();
    for (std::size_t i = 1; i < n; ++i) {
        const std::size_t ni = n - i;
        const Complex<T>* trow = tt + kHalf * (i - 1);
        const Complex<T>* crow = ct + kHalf * (i - 1);
        T p[kHalf];
        T r[kHalf];
        for (std::size_t s = 1; s <= kHalf; ++s) {
            // Row entries run s = 6, 5, ..., 1.
            const Complex<T> t = trow[kHalf - s];
            const Complex<T> w = crow[kHalf - s];
            const T as = sums[s - 1][i];
            const T bs = difs[s - 1][ni];
            p[s - 1] = (as + t.re * bs) * w.re;
            r[s - 1] = (as * t.im + bs) * w.im;
        }
        const T mi = mid[i];
        T prev = p[5] + p[4] + p[3] + p[2] + p[1] + p[0] + mi;
        y[i] = prev;
        for (std::size_t u = 1; u <= kHalf; ++u) {
            const T two_u = (u % 2 == 1) ? T(2) : T(-2);
            prev = two_u * dot6(C::kBeta[u - 1], r) - prev;
            y[2 * u * n - i] = prev;
            const T two_t = (u % 2 == 0) ? T(2) : T(-2);
            prev = two_t * (mi + dot6(C::kAlpha[u - 1], p)) - prev;
            y[2 * u * n + i] = prev;
        }
    }
    return {};
}

template <class T>
PlanResult<T> make_dct2_mixed_radix13(std::uint64_t n, ExecutorHandle<T> inner) {
    const bool avx = cpu_has_avx2_fma();
    if (n == 0 || n % 13 != 0) panic(kNotDivisible);
    const std::uint64_t m = n / 13;
    // An inner length other than N/13 would give wrong values without an error.
    assert_eq(inner->length(), m, kInnerMismatch);

    auto tables = make_odd_radix_twiddles<T, 13>(n, m);
    if (!tables) return std::unexpected(tables.error());
    if (avx) {
        // The AVX2/FMA twin plugs in here; until it is built the portable
        // executor below serves this branch too.
    }
    return std::make_shared<const Dct2MixedRadix13<T>>(std::move(tables->tan), std::move(tables->cos),
                                                       std::move(inner), n);
}

template class Dct2MixedRadix13<float>;
template class Dct2MixedRadix13<double>;
template PlanResult<float> make_dct2_mixed_radix13<float>(std::uint64_t, ExecutorHandle<float>);
template PlanResult<double> make_dct2_mixed_radix13<double>(std::uint64_t, ExecutorHandle<double>);

}  // namespace kelto
