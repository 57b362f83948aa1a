/*
 * Computes the DST-IV of a buffer of consecutive blocks through a DCT-IV of the same length, both
 * in place and out of place. Each block is reversed, or copied reversed into the output, then
 * transformed in place by the inner DCT-IV, then has its odd outputs negated. The factory panics
 * on a missing or zero-length inner executor and fixes the wrapper's length from it.
 */
#include "type4/dst4_dct4.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "panic.h"

namespace kelto {
namespace {

// Output k times (-1)^k: a sign flip of every odd position.
template <class T>
void negate_odd(T* block, std::uint64_t n) {
    for (std::uint64_t k = 1; k < n; k += 2) block[k] = -block[k];
}

}  // namespace

template <class T>
PlanResult<T> make_dst4_dct4(ExecutorHandle<T> inner_dct4) {
    if (!inner_dct4) panic("Dst4Dct4 needs an inner DCT-IV, got none");
    const std::uint64_t n = inner_dct4->length();
    if (n == 0) panic("Dst4Dct4 needs an inner DCT-IV of length at least 1, got 0");
    return ExecutorHandle<T>(std::make_shared<const Dst4Dct4<T>>(std::move(inner_dct4), n));
}

template <class T>
Status Dst4Dct4<T>::execute_with_scratch(std::span<T> buffer, std::span<T> scratch) const {
    const std::uint64_t s = inner_->scratch_length();
    // check_in_place validates the sizes before any block is touched, and its failure status is
    // returned as is.
    if (auto st = check_in_place(buffer.size(), len_, scratch.size(), s); !st) return st;
    const std::span<T> inner_scratch = scratch.first(static_cast<std::size_t>(s));
    // If the inner DCT-IV fails partway, earlier blocks are already transformed and later ones are
    // left unchanged.
    for (std::size_t off = 0; off < buffer.size(); off += len_) {
        const std::span<T> block = buffer.subspan(off, len_);
        std::reverse(block.begin(), block.end());
        if (auto st = inner_->execute_with_scratch(block, inner_scratch); !st) return st;
        negate_odd(block.data(), len_);
    }
    return {};
}

template <class T>
Status Dst4Dct4<T>::execute_out_of_place_with_scratch(std::span<const T> input, std::span<T> output,
                                                      std::span<T> scratch) const {
    const std::uint64_t s = inner_->scratch_length();
    if (auto st = check_out_of_place(input.size(), output.size(), len_, scratch.size(), s); !st) return st;
    const std::span<T> inner_scratch = scratch.first(static_cast<std::size_t>(s));
    for (std::size_t off = 0; off < input.size(); off += len_) {
        const std::span<const T> source = input.subspan(off, len_);
        const std::span<T> block = output.subspan(off, len_);
        // The input is only read; the inner transform then works in the output block.
        std::reverse_copy(source.begin(), source.end(), block.begin());
        if (auto st = inner_->execute_with_scratch(block, inner_scratch); !st) return st;
        negate_odd(block.data(), len_);
    }
    return {};
}

template class Dst4Dct4<float>;
template class Dst4Dct4<double>;
template PlanResult<float> make_dst4_dct4<float>(ExecutorHandle<float>);
template PlanResult<double> make_dst4_dct4<double>(ExecutorHandle<double>);

}  // namespace kelto
