#include "type2/mixed_radix6.h"

#include <limits>
#include <memory>
#include <utility>

#include "checked.h"
#include "cpu_features.h"
#include "panic.h"
#include "trig.h"

namespace kelto {

namespace {

constexpr const char* kSixthMismatch = "Invalid DCT was received, third size is not multiple of full size";

template <class T>
inline constexpr T kSqrt3 = T(1.7320508075688772);

}  // namespace

template <class T>
Dct2MixedRadix6<T>::Dct2MixedRadix6(AlignedBuffer<Complex<T>> twiddles, ExecutorHandle<T> inner, std::uint64_t n)
    : twiddles_(std::move(twiddles)), inner_(std::move(inner)), length_(n) {
    inner_scratch_length_ = inner_->scratch_length();
    inner_length_ = inner_->length();
    // Saturates: a requirement that cannot be expressed can never be met.
    scratch_length_ = checked_add(n, inner_scratch_length_).value_or(std::numeric_limits<std::uint64_t>::max());
}

template <class T>
Status Dct2MixedRadix6<T>::transform_block(const T* x, T* y, std::span<T> scratch) const {
    const std::size_t m = inner_length_;
    T* s0 = scratch.data();
    T* s1 = s0 + m;
    T* s2 = s1 + m;
    T* s3 = s2 + m;
    T* s4 = s3 + m;
    T* s5 = s4 + m;
    const Complex<T>* tw = twiddles_.data();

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
    }

    // 2. Six inner transforms in one call; a DCT-II of length 1 is the identity.
    if (m >= 2) {
        if (auto r = inner_->execute_with_scratch(scratch.first(length_),
                                                  scratch.subspan(length_, inner_scratch_length_));
            !r)
            return r;
    }

    // 3. Output recurrence, started by halving group 0.
    const T* u[6] = {s0, s1, s2, s3, s4, s5};
    y[0] = s0[0];
    for (std::size_t r = 1; r < 6; ++r) y[r] = u[r][0] * T(0.5);
    for (std::size_t j = 1; j < m; ++j) {
        y[6 * j] = s0[j];
        for (std::size_t r = 1; r < 6; ++r) y[6 * j + r] = u[r][j] - y[6 * j - r];
    }
    return {};
}

template <class T>
PlanResult<T> make_dct2_mixed_radix6(std::uint64_t n, ExecutorHandle<T> inner) {
    const bool avx = cpu_has_avx2_fma();
    const std::uint64_t m = inner->length();
    const auto six_m = checked_mul(m, 6);
    if (n == 0 || !six_m) panic(kSixthMismatch);
    assert_eq(n, *six_m, kSixthMismatch);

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
    if (avx) {
        // The AVX2/FMA twin plugs in here; until it is built the portable
        // executor below serves this branch too.
    }
    return std::make_shared<const Dct2MixedRadix6<T>>(std::move(*table), std::move(inner), n);
}

template class Dct2MixedRadix6<float>;
template class Dct2MixedRadix6<double>;
template PlanResult<float> make_dct2_mixed_radix6<float>(std::uint64_t, ExecutorHandle<float>);
template PlanResult<double> make_dct2_mixed_radix6<double>(std::uint64_t, ExecutorHandle<double>);

}  // namespace kelto
