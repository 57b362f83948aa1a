/*
 * Computes a DST-II through a DCT-II split-radix plan of the same length. Each block has its
 * odd-indexed samples negated, the DCT-II runs on it in place, and the outputs are then reversed,
 * because y[k] is that DCT-II at n - 1 - k. In place, a failing DCT-II has its sign flips undone.
 * Out of place, the negated copy is written straight into the output, so the input is never
 * touched. make_dst2_split_radix checks that the half plan is twice the quarter, then picks the
 * vectorised variant or the portable one.
 */
#include "type2/dst2_split_radix.h"

#include <memory>
#include <type_traits>
#include <utility>

#include "avx/type2/decompositions.h"
#include "checked.h"
#include "cpu_features.h"
#include "panic.h"

namespace kelto {

namespace {

// The panic and the assertion below share this text, so both report the same message.
constexpr const char* kQuarterMismatch = "Invalid DCT was received, quarter size is not multiple of half in DST-II";

template <class T>
PlanResult<T> build_portable(std::uint64_t n, ExecutorHandle<T> half, ExecutorHandle<T> quarter) {
    auto dct = Dct2SplitRadix<T>::create(n, std::move(half), std::move(quarter));
    // An error from Dct2SplitRadix::create is returned unchanged; on success the plan is moved
    // into the new executor.
    if (!dct) return std::unexpected(dct.error());
    return std::make_shared<const Dst2SplitRadix<T>>(std::move(*dct), n);
}

}  // namespace

template <class T>
Dst2SplitRadix<T>::Dst2SplitRadix(Dct2SplitRadix<T> dct, std::uint64_t length)
    : OverSplitRadix<T, Dct2SplitRadix<T>>(std::move(dct), length) {
    // The negation and the reversal run over this executor's n, so a DCT-II of another length is
    // treated as an internal fault.
    if (this->dct_.length() != length) panic("DST-II split radix over a DCT-II of another length");
}

template <class T>
Status Dst2SplitRadix<T>::finish_block(T* block, std::span<T> scratch) const {
    const std::size_t n = this->length_;
    if (auto st = this->dct_.execute_with_scratch(std::span<T>(block, n), scratch); !st) return st;
    // For odd n the middle output stays put; for example, n = 5 swaps 0 with 4 and 1 with 3.
    for (std::size_t k = 0; k < n / 2; ++k) std::swap(block[k], block[n - 1 - k]);
    return {};
}

template <class T>
Status Dst2SplitRadix<T>::execute_with_scratch(std::span<T> buffer, std::span<T> scratch) const {
    const std::size_t n = this->length_;
    return this->each_block_in_place(buffer, scratch, [&](T* block, std::span<T> work) -> Status {
        // For n = 4 the block becomes (x0, -x1, x2, -x3) before the DCT-II.
        for (std::size_t j = 1; j < n; j += 2) block[j] = -block[j];
        if (auto st = finish_block(block, work); !st) {
            // The DCT-II leaves its block alone on failure; flipping the signs
            // back hands the caller its input unchanged.
            for (std::size_t j = 1; j < n; j += 2) block[j] = -block[j];
            return st;
        }
        return {};
    });
}

template <class T>
Status Dst2SplitRadix<T>::execute_out_of_place_with_scratch(std::span<const T> input, std::span<T> output,
                                                            std::span<T> scratch) const {
    const std::size_t n = this->length_;
    const std::uint64_t required = this->dct_.scratch_length();
    if (auto st = check_out_of_place(input.size(), output.size(), n, scratch.size(), required); !st) return st;
    // Only the DCT-II's share of the scratch is passed on.
    const auto work = scratch.first(required);
    for (std::size_t off = 0; off < input.size(); off += n) {
        const T* x = input.data() + off;
        T* block = output.data() + off;
        // Negates while copying, so the output block is ready for the in-place DCT-II.
        for (std::size_t j = 0; j < n; ++j) block[j] = (j & 1) ? -x[j] : x[j];
        if (auto st = finish_block(block, work); !st) return st;
    }
    return {};
}

template <class T>
PlanResult<T> make_dst2_split_radix(std::uint64_t n, ExecutorHandle<T> half, ExecutorHandle<T> quarter) {
    // The vectorised twin starts at 16 in 32-bit and at 17 in 64-bit.
    constexpr std::uint64_t kAvxThreshold = std::is_same_v<T, float> ? 16 : 17;
    // Both conditions must hold; a double plan of length 16 stays portable even with AVX2.
    const bool avx = cpu_has_avx2_fma() && n >= kAvxThreshold;

    const std::uint64_t half_len = half->length();
    const std::uint64_t quarter_len = quarter->length();
    // An overflow of quarter * 2 panics with the same message as a mismatch; half 8 with quarter 4
    // passes, while half 8 with quarter 3 fails.
    const auto twice_quarter = checked_mul(quarter_len, 2);
    if (!twice_quarter) panic(kQuarterMismatch);
    assert_eq(half_len, *twice_quarter, kQuarterMismatch);

    if (avx) {
        // Same length checks as the portable state.
        const auto twice_half = checked_mul(half_len, 2);
        // n == 0 is rejected separately, since an empty half would otherwise match an empty n.
        if (n == 0 || !twice_half) panic("Invalid DCT was received, half size is not multiple of full size");
        assert_eq(n, *twice_half, "Invalid DCT was received, half size is not multiple of full size");
        if constexpr (std::is_same_v<T, double>)
            return make_avx_dst2_split_radix_d(n, std::move(half), std::move(quarter));
        else
            return make_avx_dst2_split_radix_f(n, std::move(half), std::move(quarter));
    }
    return build_portable<T>(n, std::move(half), std::move(quarter));
}

// Only float and double are built.
template class Dst2SplitRadix<float>;
template class Dst2SplitRadix<double>;
template PlanResult<float> make_dst2_split_radix<float>(std::uint64_t, ExecutorHandle<float>, ExecutorHandle<float>);
template PlanResult<double> make_dst2_split_radix<double>(std::uint64_t, ExecutorHandle<double>,
                                                          ExecutorHandle<double>);

}  // namespace kelto
