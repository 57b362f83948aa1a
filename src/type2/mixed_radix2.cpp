/*
 * Builds and runs the even-length DCT-II step over a DCT-II and a DCT-IV of half length. Both
 * builders validate the lengths first. The general one then hands off to a vectorised twin on
 * AVX2/FMA hardware. The portable executor folds each block into scratch, runs the two inner
 * transforms there one after the other, and interleaves their results.
 */
#include "type2/mixed_radix2.h"

#include <algorithm>
#include <limits>
#include <memory>
#include <type_traits>
#include <utility>

#include "avx/type2/decompositions.h"
#include "checked.h"
#include "cpu_features.h"
#include "panic.h"

namespace kelto {

namespace {

constexpr const char* kHalfMismatch = "Invalid DCT was received, half size is not multiple of full size";

template <class T>
void check_halves(std::uint64_t n, const ExecutorHandle<T>& even, const ExecutorHandle<T>& odd) {
    // The doubling is checked so that an even length of 2^63 + 1, which wraps to 2 when doubled,
    // cannot pass for n = 2.
    const auto twice = checked_mul(even->length(), 2);
    if (n == 0 || !twice) panic(kHalfMismatch);
    assert_eq(n, *twice, kHalfMismatch);
    assert_eq(n / 2, odd->length(), kHalfMismatch);
}

}  // namespace

std::uint64_t dct2_mixed_radix2_scratch(std::uint64_t n, std::uint64_t even_scratch, std::uint64_t odd_scratch) {
    // Saturates: a requirement that cannot be expressed can never be met.
    return checked_add(n, std::max(even_scratch, odd_scratch)).value_or(std::numeric_limits<std::uint64_t>::max());
}

template <class T>
Dct2MixedRadix2<T>::Dct2MixedRadix2(ExecutorHandle<T> even, ExecutorHandle<T> odd, std::uint64_t n)
    : even_(std::move(even)), odd_(std::move(odd)), n_(n), half_(n / 2) {
    // The two inner transforms run one after the other over the same region, so the larger of
    // their needs is enough.
    inner_scratch_ = std::max(even_->scratch_length(), odd_->scratch_length());
    scratch_length_ = dct2_mixed_radix2_scratch(n, even_->scratch_length(), odd_->scratch_length());
}

template <class T>
Status Dct2MixedRadix2<T>::transform_block(const T* x, T* y, std::span<T> scratch) const {
    const std::size_t n = n_;
    const std::size_t h = half_;
    T* u = scratch.data();
    T* v = u + h;
    // Scratch: u in [0, h), v in [h, n), and both inner transforms share everything from n on.
    const std::span<T> inner_scratch = scratch.subspan(n, inner_scratch_);

    // 1. Fold; the block is only read here.
    for (std::size_t i = 0; i < h; ++i) {
        // Example n = 4: u = {x0 + x3, x1 + x2}, v = {x0 - x3, x1 - x2}.
        const T a = x[i];
        const T b = x[n - 1 - i];
        u[i] = a + b;
        v[i] = a - b;
    }
    // 2. The even half by the DCT-II (of length 1 the identity), the odd half
    // by the DCT-IV.
    if (h > 1) {
        if (auto r = even_->execute_with_scratch(std::span<T>(u, h), inner_scratch); !r) return r;
    }
    // The DCT-IV runs even for h = 1; a failing inner status is returned before anything is
    // written to y.
    if (auto r = odd_->execute_with_scratch(std::span<T>(v, h), inner_scratch); !r) return r;
    // 3. Interleave.
    for (std::size_t k = 0; k < h; ++k) {
        // For n = 4: y = {u0, v0, u1, v1}.
        y[2 * k] = u[k];
        y[2 * k + 1] = v[k];
    }
    return {};
}

template <class T>
PlanResult<T> make_dct2_mixed_radix2(std::uint64_t n, ExecutorHandle<T> even, ExecutorHandle<T> odd) {
    check_halves(n, even, odd);
    // Lengths are checked before the processor choice, so both twins panic on the same bad input.
    if (cpu_has_avx2_fma()) {
        if constexpr (std::is_same_v<T, double>)
            return make_avx_dct2_mixed_radix2_d(n, std::move(even), std::move(odd));
        else
            return make_avx_dct2_mixed_radix2_f(n, std::move(even), std::move(odd));
    }
    return make_portable_dct2_mixed_radix2(n, std::move(even), std::move(odd));
}

template <class T>
PlanResult<T> make_portable_dct2_mixed_radix2(std::uint64_t n, ExecutorHandle<T> even, ExecutorHandle<T> odd) {
    // Repeated here because this builder is also called directly.
    check_halves(n, even, odd);
    return std::make_shared<const Dct2MixedRadix2<T>>(std::move(even), std::move(odd), n);
}

template class Dct2MixedRadix2<float>;
template class Dct2MixedRadix2<double>;
template PlanResult<float> make_dct2_mixed_radix2<float>(std::uint64_t, ExecutorHandle<float>, ExecutorHandle<float>);
template PlanResult<double> make_dct2_mixed_radix2<double>(std::uint64_t, ExecutorHandle<double>,
                                                           ExecutorHandle<double>);
template PlanResult<float> make_portable_dct2_mixed_radix2<float>(std::uint64_t, ExecutorHandle<float>,
                                                                  ExecutorHandle<float>);
template PlanResult<double> make_portable_dct2_mixed_radix2<double>(std::uint64_t, ExecutorHandle<double>,
                                                                    ExecutorHandle<double>);

}  // namespace kelto
