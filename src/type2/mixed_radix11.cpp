#include "type2/mixed_radix11.h"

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

constexpr const char* kNotDivisible = "Mixed radix 11 should not be called on sizes no divisible by 11";
constexpr const char* kInnerMismatch = "Invalid DCT was received, eleventh size is not multiple of full size";

constexpr std::size_t kHalf = 5;

// cos and sin of multiples of pi/11 as the butterfly uses them (c4, c5 and s1
// are these exact values, a few units in the last place off the true ones).
template <class T>
struct Radix11Constants {
    static constexpr T c1 = T(0.9594929736144974);
    static constexpr T c2 = T(0.8412535328311812);
    static constexpr T c3 = T(0.6548607339452851);
    static constexpr T c4 = T(0.4154150130018864);
    static constexpr T c5 = T(0.142314838273285);
    static constexpr T s1 = T(0.2817325568414297);
    static constexpr T s2 = T(0.5406408174555976);
    static constexpr T s3 = T(0.7557495743542583);
    static constexpr T s4 = T(0.9096319953545183);
    static constexpr T s5 = T(0.9898214418809327);

    // Row q-1: cos(2 pi q u / 11) for u = 1..5, the coefficients of the
    // rotated sums in output y[2qd + k].
    static constexpr T kCos[kHalf][kHalf] = {
        {c2, c4, -c5, -c3, -c1},
        {c4, -c3, -c1, -c5, c2},
        {-c5, -c1, c4, c2, -c3},
        {-c3, -c5, c2, -c1, c4},
        {-c1, c2, -c3, c4, -c5},
    };
    // Row q-1: sin((2q-1) pi u / 11) for u = 1..5, the coefficients of the
    // rotated differences in output y[2qd - k].
    static constexpr T kSin[kHalf][kHalf] = {
        {s1, s2, s3, s4, s5},
        {s3, s5, s2, -s1, -s4},
        {s5, s1, -s4, -s2, s3},
        {s4, -s3, -s1, s5, -s2},
        {s2, -s4, s5, -s3, s1},
    };
};

// coef[0] v[0] + coef[1] v[1] + ..., summed from the left.
template <class T>
inline T dot5(const T (&coef)[kHalf], const T (&v)[kHalf]) {
    T s = coef[0] * v[0];
    for (std::size_t u = 1; u < kHalf; ++u) s = s + coef[u] * v[u];
    return s;
}

}  // namespace

template <class T>
Dct2MixedRadix11<T>::Dct2MixedRadix11(AlignedBuffer<Complex<T>> tan_twiddles, AlignedBuffer<Complex<T>> cos_twiddles,
                                      ExecutorHandle<T> inner, std::uint64_t n)
    : tan_twiddles_(std::move(tan_twiddles)),
      cos_twiddles_(std::move(cos_twiddles)),
      inner_(std::move(inner)),
      length_(n),
      inner_length_(n / 11) {
    inner_scratch_length_ = inner_->scratch_length();
    // Saturates: a requirement that cannot be expressed can never be met.
    scratch_length_ = checked_add(n, inner_scratch_length_).value_or(std::numeric_limits<std::uint64_t>::max());
}

template <class T>
Status Dct2MixedRadix11<T>::transform_block(const T* x, T* y, std::span<T> scratch) const {
    using C = Radix11Constants<T>;
    const std::size_t d = inner_length_;
    T* v[11];
    for (std::size_t r = 0; r < 11; ++r) v[r] = scratch.data() + r * d;

    // 1. Split by stride 11; the block is only read here.
    split_odd_radix<T, 11>(x, scratch.data(), d);

    // 2. Eleven inner transforms in one call (also for d = 1).
    if (auto r = inner_->execute_with_scratch(scratch.first(length_), scratch.subspan(length_, inner_scratch_length_));
        !r)
        return r;

    // Distance u = 1..5 from the middle: sums V[6-u], differences V[11-u].
    const T* sums[kHalf];
    const T* difs[kHalf];
    for (std::size_t u = 1; u <= kHalf; ++u) {
        sums[u - 1] = v[6 - u];
        difs[u - 1] = v[11 - u];
    }
    const T* v0 = v[0];

    // 3. Outputs at the multiples of d.
    {
        T b[kHalf];
        T e[kHalf];
        for (std::size_t u = 0; u < kHalf; ++u) {
            b[u] = sums[u][0];
            e[u] = difs[u][0];
        }
        const T a = v0[0];
        y[0] = b[4] + b[3] + b[2] + b[1] + b[0] + a;
        for (std::size_t q = 1; q <= kHalf; ++q) {
            const T even = a + dot5(C::kCos[q - 1], b);
            y[2 * q * d] = (q % 2 == 0) ? even : -even;
        }
        for (std::size_t q = 0; q < kHalf; ++q) {
            const T odd = dot5(C::kSin[q], e);
            y[(2 * q + 1) * d] = (q % 2 == 0) ? odd : -odd;
        }
    }

    // 4-5. Rotations and the output chain of each inner index k.
    const Complex<T>* tt = tan_twiddles_.data();
    const Complex<T>* ct = cos_twiddles_.data();
    for (std::size_t k = 1; k < d; ++k) {
        const std::size_t dk = d - k;
        const Complex<T>* trow = tt + kHalf * (k - 1);
        const Complex<T>* crow = ct + kHalf * (k - 1);
        T p[kHalf];
        T q[kHalf];
        for (std::size_t u = 1; u <= kHalf; ++u) {
            // Row entries run u = 5, 4, 3, 2, 1.
            const Complex<T> t = trow[kHalf - u];
            const Complex<T> c = crow[kHalf - u];
            const T bk = sums[u - 1][k];
            const T em = difs[u - 1][dk];
            p[u - 1] = (t.re * em + bk) * c.re;
            q[u - 1] = (t.im * bk + em) * c.im;
        }
        const T mid = v0[k];
        T prev = p[4] + p[3] + p[2] + p[1] + p[0] + mid;
        y[k] = prev;
        for (std::size_t j = 1; j <= kHalf; ++j) {
            const T two_sin = (j % 2 == 1) ? T(2) : T(-2);
            prev = two_sin * dot5(C::kSin[j - 1], q) - prev;
            y[2 * j * d - k] = prev;
            const T two_cos = (j % 2 == 0) ? T(2) : T(-2);
            prev = two_cos * (mid + dot5(C::kCos[j - 1], p)) - prev;
            y[2 * j * d + k] = prev;
        }
    }
    return {};
}

template <class T>
PlanResult<T> make_dct2_mixed_radix11(std::uint64_t n, ExecutorHandle<T> inner) {
    const bool avx = cpu_has_avx2_fma();
    if (n == 0 || n % 11 != 0) panic(kNotDivisible);
    const std::uint64_t d = n / 11;
    // An inner length other than N/11 would give wrong values without an error.
    assert_eq(inner->length(), d, kInnerMismatch);

    auto tables = make_odd_radix_twiddles<T, 11>(n, d);
    if (!tables) return std::unexpected(tables.error());
    if (avx) {
        // The AVX2/FMA twin plugs in here; until it is built the portable
        // executor below serves this branch too.
    }
    return std::make_shared<const Dct2MixedRadix11<T>>(std::move(tables->tan), std::move(tables->cos),
                                                       std::move(inner), n);
}

template class Dct2MixedRadix11<float>;
template class Dct2MixedRadix11<double>;
template PlanResult<float> make_dct2_mixed_radix11<float>(std::uint64_t, ExecutorHandle<float>);
template PlanResult<double> make_dct2_mixed_radix11<double>(std::uint64_t, ExecutorHandle<double>);

}  // namespace kelto
