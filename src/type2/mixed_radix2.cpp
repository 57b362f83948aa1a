#include "type2/mixed_radix2.h"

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

constexpr const char* kHalfMismatch = "Invalid DCT was received, half size is not multiple of full size";

}  // namespace

template <class T>
Dct2MixedRadix2<T>::Dct2MixedRadix2(AlignedBuffer<T> twiddles, ExecutorHandle<T> inner, std::uint64_t n)
    : twiddles_(std::move(twiddles)), inner_(std::move(inner)), n_(n), half_(n / 2) {}

template <class T>
std::uint64_t Dct2MixedRadix2<T>::scratch_length() const {
    // Saturates: a requirement that cannot be expressed can never be met.
    return checked_add(3 * half_, inner_->scratch_length()).value_or(std::numeric_limits<std::uint64_t>::max());
}

// With d[i] = x[i] - x[n-1-i] and a[i] = pi (2i+1) / (2n), the odd outputs
// z[k] = y[2k+1] = sum_i d[i] cos((2k+1) a[i]) satisfy
//   z[k] + z[k-1] = sum_i 2 cos(a[i]) d[i] cos(2k a[i]) = C[k],
//   z[k] - z[k-1] = -sum_i 2 sin(a[i]) d[i] sin(2k a[i]) = -S[h-k],
// C the DCT-II of 2 cos(a[i]) d[i] and S that of (-1)^i 2 sin(a[i]) d[i]
// (sin(2k a[i]) = (-1)^i cos((h-k) (2i+1) pi / (2h))). So z[k] = (C[k] -
// S[h-k]) / 2 for k >= 1 and z[0] = C[0] / 2: each odd output comes from two
// inner outputs, and their rounding errors stay where they are.
template <class T>
Status Dct2MixedRadix2<T>::transform_block(const T* x, T* y, std::span<T> scratch) const {
    const std::size_t n = n_;
    const std::size_t h = half_;
    const std::size_t work = 3 * h;
    // The inner executor gets exactly the scratch it asks for.
    scratch = scratch.first(scratch_length());
    std::span<T> s = scratch.first(work);
    const T* tc = twiddles_.data();
    const T* ts = twiddles_.data() + h;

    // 1. Fold; the block is only read here.
    for (std::size_t i = 0; i < h; ++i) {
        const T a = x[i];
        const T b = x[n - 1 - i];
        const T d = a - b;
        s[i] = a + b;
        s[h + i] = d * tc[i];
        s[2 * h + i] = d * ts[i];
    }
    // 2. The three blocks in one call; a DCT-II of length 1 is the identity.
    if (h > 1) {
        if (auto r = inner_->execute_with_scratch(s, scratch.subspan(work)); !r) return r;
    }
    // 3-4. Recombine.
    const T* e = s.data();
    const T* c = s.data() + h;
    const T* sn = s.data() + 2 * h;
    y[0] = e[0];
    y[1] = c[0] * T(0.5);
    for (std::size_t k = 1; k < h; ++k) {
        y[2 * k] = e[k];
        y[2 * k + 1] = (c[k] - sn[h - k]) * T(0.5);
    }
    return {};
}

template <class T>
PlanResult<T> make_dct2_mixed_radix2(std::uint64_t n, ExecutorHandle<T> inner) {
    const std::uint64_t h = inner->length();
    const auto twice = checked_mul(h, 2);
    if (n == 0 || !twice) panic(kHalfMismatch);
    assert_eq(n, *twice, kHalfMismatch);

    const auto entries = checked_mul(h, 2);
    if (!entries) return std::unexpected(DctError::out_of_memory(h));
    auto table = AlignedBuffer<T>::zeroed(*entries);
    if (!table) return std::unexpected(table.error());
    // 2 cos(pi (2i+1) r) and (-1)^i 2 sin(pi (2i+1) r) with the reciprocal
    // r = 1/(2n) formed in 64-bit and 2i in 64-bit, both rounded once to the
    // sample type.
    const T r = static_cast<T>(1.0 / (2.0 * static_cast<double>(n)));
    for (std::uint64_t i = 0; i < h; ++i) {
        const T odd = static_cast<T>(2.0 * static_cast<double>(i)) + T(1);
        const T a = odd * r;
        (*table)[i] = cospi(a) * T(2);
        const T sn = sinpi(a) * T(2);
        (*table)[h + i] = i % 2 == 0 ? sn : -sn;
    }
    if (cpu_has_avx2_fma()) {
        if constexpr (std::is_same_v<T, double>)
            return make_avx_dct2_mixed_radix2_d(std::move(*table), std::move(inner), n);
        else
            return make_avx_dct2_mixed_radix2_f(std::move(*table), std::move(inner), n);
    }
    return std::make_shared<const Dct2MixedRadix2<T>>(std::move(*table), std::move(inner), n);
}

template class Dct2MixedRadix2<float>;
template class Dct2MixedRadix2<double>;
template PlanResult<float> make_dct2_mixed_radix2<float>(std::uint64_t, ExecutorHandle<float>);
template PlanResult<double> make_dct2_mixed_radix2<double>(std::uint64_t, ExecutorHandle<double>);

}  // namespace kelto
