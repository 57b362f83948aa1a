/*
 * Builds and runs the MDCT executor that folds each 2N-value frame into N values and passes them
 * to a DCT-IV of length N. make_mdct_dct4 checks the inner executor's length and the sizes it
 * implies. The out-of-place method splits the scratch into an N-sample fold buffer followed by the
 * inner scratch. It then folds and transforms one frame at a time, and the inner result lands
 * directly in that frame's slice of the output.
 */
#include "mdct/mdct_dct4.h"

#include <limits>
#include <memory>
#include <utility>

#include "checked.h"
#include "panic.h"

namespace kelto {

template <class T>
PlanResult<T> make_mdct_dct4(ExecutorHandle<T> inner_dct4) {
    // A missing inner executor stops with Panic instead of returning an error value.
    if (!inner_dct4) panic("MdctDct4 needs an inner DCT-IV, got none");
    const std::uint64_t m = inner_dct4->length();
    if (m < 4) return std::unexpected(DctError::invalid_size_multiplier(m, 4));
    if (m % 2 != 0) return std::unexpected(DctError::invalid_size_multiplier(m, 2));
    const std::uint64_t s = inner_dct4->scratch_length();
    // Frames of 2M values and a scratch of M + the inner scratch.
    if (!checked_mul(m, 2) || !checked_add(m, s)) return std::unexpected(DctError::size_overflow(m, s));
    return ExecutorHandle<T>(std::make_shared<const MdctDct4<T>>(std::move(inner_dct4), m));
}

template <class T>
std::uint64_t MdctDct4<T>::scratch_length() const {
    // An inner scratch that no longer fits beside the fold buffer asks for
    // more than any buffer can hold, never for a wrapped small amount.
    return checked_add(len_, inner_->scratch_length()).value_or(std::numeric_limits<std::uint64_t>::max());
}

template <class T>
Status MdctDct4<T>::execute(std::span<T>) const {
    return std::unexpected(DctError::invalid_size_multiplier(len_, 2 * len_));
}

template <class T>
Status MdctDct4<T>::execute_with_scratch(std::span<T>, std::span<T>) const {
    return std::unexpected(DctError::invalid_size_multiplier(len_, 2 * len_));
}

template <class T>
Status MdctDct4<T>::execute_out_of_place_with_scratch(std::span<const T> input, std::span<T> output,
                                                      std::span<T> scratch) const {
    const std::uint64_t n = len_;
    const std::uint64_t frame = 2 * n;
    if (input.size() % frame != 0) return std::unexpected(DctError::invalid_size_multiplier(input.size(), frame));
    if (output.size() % n != 0) return std::unexpected(DctError::invalid_size_multiplier(output.size(), n));
    // With N = 4, 16 inputs and 4 outputs pass both modulus checks but fail here with (4, 8),
    // since two frames need eight outputs.
    if (input.size() / frame != output.size() / n)
        return std::unexpected(DctError::invalid_size_multiplier(output.size(), input.size() / 2));
    const std::uint64_t s = inner_->scratch_length();
    // This is the same saturating sum as in scratch_length, so an overflowing inner scratch
    // demands the maximum and no actual scratch can pass.
    const std::uint64_t required = checked_add(n, s).value_or(std::numeric_limits<std::uint64_t>::max());
    if (scratch.size() < required) return std::unexpected(DctError::invalid_scratch_size(required, scratch.size()));
    if (input.empty()) return {};

    const std::span<T> fold = scratch.first(static_cast<std::size_t>(n));
    // The inner scratch is cut to exactly s samples even when the caller passes more.
    const std::span<T> inner_scratch = scratch.subspan(static_cast<std::size_t>(n), static_cast<std::size_t>(s));
    const std::uint64_t h = n / 2;
    const std::uint64_t mid = n + h;  // 3N/2
    const std::size_t frames = input.size() / frame;
    for (std::size_t i = 0; i < frames; ++i) {
        const T* x = input.data() + i * frame;
        // The second half of the frame read outwards from its middle, then
        // the first half read from both ends.
        for (std::uint64_t j = 0; j < h; ++j) {
            // For N = 4 (h = 2, mid = 6), fold becomes {-(x6 + x5), -(x7 + x4), x0 - x3, x1 - x2}.
            fold[j] = -(x[mid + j] + x[mid - 1 - j]);
            fold[h + j] = x[j] - x[n - 1 - j];
        }
        // The inner DCT-IV reads fold and writes frame i's N coefficients. Its error is returned
        // unchanged, and earlier frames stay written.
        if (auto st = inner_->execute_out_of_place_with_scratch(fold, output.subspan(i * n, n), inner_scratch); !st)
            return st;
    }
    return {};
}

template class MdctDct4<float>;
template class MdctDct4<double>;
template PlanResult<float> make_mdct_dct4<float>(ExecutorHandle<float>);
template PlanResult<double> make_mdct_dct4<double>(ExecutorHandle<double>);

}  // namespace kelto
