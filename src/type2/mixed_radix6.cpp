#include "type2/mixed_radix6.h"

#include <limits>
#include <memory>
#include <type_traits>
#include <utility>

#include "avx/type2/decompositions.h"
#include "checked.h"
#include "cpu_features.h"
#include "panic.h"
#include "trig.h"

namespace kelto {

namespace {

constexpr const char* kSixthMismatch = "Invalid DCT was received, third size is not multiple of full size";

template <class T>
inline constexpr T kSqrt3 = T(1.7320508075688772);
template <class T>
inline constexpr T kSqrt3Half = T(0.8660254037844386);

constexpr std::size_t kDifferenceEntries = 9;

void check_sixth(std::uint64_t n, std::uint64_t m) {
    const auto six_m = checked_mul(m, 6);
    if (n == 0 || !six_m) panic(kSixthMismatch);
    assert_eq(n, *six_m, kSixthMismatch);
}

// The difference sequences' factors for index g, from the angles k t / (2N),
// t = 2g+1, as the sum sequences' table forms them.
template <class T>
void difference_factors(std::uint64_t n, std::uint64_t g, T* w) {
    const T two_n = static_cast<T>(2.0 * static_cast<double>(n));
    const T t = static_cast<T>(2.0 * static_cast<double>(g) + 1.0);
    const T sign = g % 2 == 0 ? T(-2) : T(2);
    SinCos<T> a[6];
    for (int k = 1; k <= 5; ++k) a[k] = sincospi((t * static_cast<T>(k)) / two_n);
    w[0] = sign * (kSqrt3Half<T> * a[1].cos);
    w[1] = sign * a[1].sin;
    w[2] = sign * (kSqrt3Half<T> * a[2].cos);
    w[3] = sign * a[2].sin;
    w[4] = sign * a[3].sin;
    w[5] = sign * (kSqrt3Half<T> * a[4].cos);
    w[6] = sign * a[4].sin;
    w[7] = sign * (kSqrt3Half<T> * a[5].cos);
    w[8] = sign * a[5].sin;
}

}  // namespace

void radix6_difference_factors(std::uint64_t n, std::uint64_t g, double* w) { difference_factors(n, g, w); }
void radix6_difference_factors(std::uint64_t n, std::uint64_t g, float* w) { difference_factors(n, g, w); }

template <class T>
Dct2MixedRadix6<T>::Dct2MixedRadix6(AlignedBuffer<Complex<T>> twiddles, AlignedBuffer<T> differences,
                                    ExecutorHandle<T> inner, std::uint64_t n)
    : twiddles_(std::move(twiddles)), differences_(std::move(differences)), inner_(std::move(inner)), length_(n) {
    inner_scratch_length_ = inner_->scratch_length();
    inner_length_ = inner_->length();
    // Eleven sequences of N/6, then the inner scratch; saturates: a
    // requirement that cannot be expressed can never be met.
    scratch_length_ = checked_add(11 * inner_length_, inner_scratch_length_)
                          .value_or(std::numeric_limits<std::uint64_t>::max());
}

// Input n lies at angle a = pi (2n+1) / (2N) and output k = 6j + r weighs it
// by cos(k a). The six inputs a0 .. a5 read for index i sit at a = t,
// pi/3 -+ t, 2pi/3 -+ t and pi - t (t = pi (2i+1) / (2N)), and cos(6j a) is
// +-cos(j (2i+1) pi / (2m)), so
//   y[6j+r] + y[6j-r] = sum 2 cos(r a) x cos(6j a)    (the inner DCT-II of S_r)
//   y[6j+r] - y[6j-r] = -sum 2 sin(r a) x sin(6j a)  (that of D_r, read at m-j,
// since sin(j (2i+1) pi / (2m)) = (-1)^i cos((m-j) (2i+1) pi / (2m))).
// Expanding sin(r (k pi/3 -+ t)) leaves, per i, the sums and differences
// below times cos(r t) and sin(r t), folded into `differences`.
template <class T>
Status Dct2MixedRadix6<T>::transform_block(const T* x, T* y, std::span<T> scratch) const {
    const std::size_t m = inner_length_;
    T* s0 = scratch.data();
    T* s1 = s0 + m;
    T* s2 = s1 + m;
    T* s3 = s2 + m;
    T* s4 = s3 + m;
    T* s5 = s4 + m;
    T* d1 = s5 + m;
    T* d2 = d1 + m;
    T* d3 = d2 + m;
    T* d4 = d3 + m;
    T* d5 = d4 + m;
    const Complex<T>* tw = twiddles_.data();
    const T* dt = differences_.data();

    // 1. Regroup and combine; the block is only read here.
    for (std::size_t i = 0; i < m; ++i) {
        const T a0 = x[i];
        const T a1 = x[2 * m - 1 - i];
        const T a2 = x[2 * m + i];
        const T a3 = x[4 * m - 1 - i];
        const T a4 = x[4 * m + i];
        const T a5 = x[6 * m - 1 - i];
        const T c1 = tw[4 * i].re;
        const T sn1 = tw[4 * i].im;
        const T c2 = tw[4 * i + 1].re;
        const T sn2 = tw[4 * i + 1].im;
        const T c3 = tw[4 * i + 2].re;
        const T c5 = tw[4 * i + 3].re;
        const T sn5 = tw[4 * i + 3].im;

        const T sum14 = a1 + a4;
        const T dif14 = a1 - a4;
        const T dif23 = a2 - a3;
        const T p = (a2 + a3) + sum14;
        const T q = dif23 + dif14;
        const T two_a0 = T(2) * a0;
        const T two_a5 = T(2) * a5;
        const T e = (two_a0 + q) - two_a5;
        const T f = dif14 - dif23;
        const T g = (two_a0 - p) + two_a5;
        const T h = ((sum14 - a2) - a3) * sn2;

        s0[i] = (a0 + p) + a5;
        s1[i] = c1 * e + sn1 * f;
        s2[i] = c2 * g + h;
        s3[i] = (((a0 - q) - a5) * T(2)) * c3;
        s4[i] = (c2 * g - h) * (T(2) * c2) - g;
        s5[i] = c5 * e + sn5 * f;

        // The difference sequences.
        const T* w = dt + kDifferenceEntries * i;
        const T up = (a2 - a1) + (a4 - a3);
        const T down = (a2 - a1) - (a4 - a3);
        const T near = a1 + a2;
        const T far = a3 + a4;
        const T b1 = ((a0 - a5) + (near - far) * T(0.5));
        const T b2 = ((a0 + a5) - (near + far) * T(0.5));
        const T b3 = ((a0 - a5) - (near - far));
        d1[i] = w[0] * up + w[1] * b1;
        d2[i] = w[2] * down + w[3] * b2;
        d3[i] = w[4] * b3;
        d4[i] = w[6] * b2 - w[5] * down;
        d5[i] = w[8] * b1 - w[7] * up;
    }

    // 2. Eleven inner transforms in one call; a DCT-II of length 1 is the identity.
    const std::size_t work = 11 * m;
    if (m >= 2) {
        if (auto r = inner_->execute_with_scratch(scratch.first(work), scratch.subspan(work, inner_scratch_length_));
            !r)
            return r;
    }

    // 3. Outputs: group 0 halved, then half-sums of sums and differences.
    const T* u[6] = {s0, s1, s2, s3, s4, s5};
    const T* v[6] = {nullptr, d1, d2, d3, d4, d5};
    y[0] = s0[0];
    for (std::size_t r = 1; r < 6; ++r) y[r] = u[r][0] * T(0.5);
    for (std::size_t j = 1; j < m; ++j) {
        y[6 * j] = s0[j];
        for (std::size_t r = 1; r < 6; ++r) y[6 * j + r] = (u[r][j] + v[r][m - j]) * T(0.5);
    }
    return {};
}

template <class T>
PlanResult<T> make_dct2_mixed_radix6(std::uint64_t n, ExecutorHandle<T> inner) {
    check_sixth(n, inner->length());
    if (cpu_has_avx2_fma()) {
        if constexpr (std::is_same_v<T, double>)
            return make_avx_dct2_mixed_radix6_d(n, std::move(inner));
        else
            return make_avx_dct2_mixed_radix6_f(n, std::move(inner));
    }
    return make_portable_dct2_mixed_radix6(n, std::move(inner));
}

template <class T>
PlanResult<T> make_portable_dct2_mixed_radix6(std::uint64_t n, ExecutorHandle<T> inner) {
    check_sixth(n, inner->length());
    const std::uint64_t m = inner->length();
    auto table = AlignedBuffer<Complex<T>>::zeroed(4 * m);
    if (!table) return std::unexpected(table.error());
    // Angles k t / (2N) for k = 1, 2, 3, 5, with t = 2g+1 and 2N formed in
    // 64-bit and rounded once; the rest in the sample type.
    const T two_n = static_cast<T>(2.0 * static_cast<double>(n));
    const T r3 = kSqrt3<T>;
    for (std::uint64_t g = 0; g < m; ++g) {
        const T t = static_cast<T>(2.0 * static_cast<double>(g) + 1.0);
        const auto a1 = sincospi(t / two_n);
        const auto a2 = sincospi((t + t) / two_n);
        const auto a3 = sincospi((t * T(3)) / two_n);
        const auto a5 = sincospi((t * T(5)) / two_n);
        (*table)[4 * g] = Complex<T>{a1.cos, r3 * a1.sin};
        (*table)[4 * g + 1] = Complex<T>{a2.cos, r3 * a2.sin};
        (*table)[4 * g + 2] = Complex<T>{a3.cos, r3 * a3.sin};
        (*table)[4 * g + 3] = Complex<T>{a5.cos, -r3 * a5.sin};
    }
    // The difference sequences' factors, from the same angles k t / (2N).
    const auto entries = checked_mul(m, kDifferenceEntries);
    if (!entries) return std::unexpected(DctError::out_of_memory(m));
    auto diffs = AlignedBuffer<T>::zeroed(*entries);
    if (!diffs) return std::unexpected(diffs.error());
    for (std::uint64_t g = 0; g < m; ++g) radix6_difference_factors(n, g, diffs->data() + kDifferenceEntries * g);
    return std::make_shared<const Dct2MixedRadix6<T>>(std::move(*table), std::move(*diffs), std::move(inner), n);
}

template class Dct2MixedRadix6<float>;
template class Dct2MixedRadix6<double>;
template PlanResult<float> make_dct2_mixed_radix6<float>(std::uint64_t, ExecutorHandle<float>);
template PlanResult<double> make_dct2_mixed_radix6<double>(std::uint64_t, ExecutorHandle<double>);
template PlanResult<float> make_portable_dct2_mixed_radix6<float>(std::uint64_t, ExecutorHandle<float>);
template PlanResult<double> make_portable_dct2_mixed_radix6<double>(std::uint64_t, ExecutorHandle<double>);

}  // namespace kelto
