/*
 * Computes the DST-IV as a reversal, an inner DCT-IV and a sign flip of the odd outputs. The
 * factory panics on a missing or zero-length inner executor.
 */
#include "type4/dst.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "panic.h"

namespace kelto {
namespace {

// Output k times (-1)^k: a sign flip of every odd position.
template <class T>
void negate_odd(T* block, std::uint64_t n) {
    // For n = 4 this negates positions 1 and 3.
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
Status Dst4Dct4<T>::transform_block(const T* x, T* y, std::span<T> scratch) const {
    const std::span<T> block(y, len_);
    // When x == y the block is reversed where it lies; otherwise x is copied reversed into y and x
    // is left unchanged.
    if (x == y)
        std::reverse(block.begin(), block.end());
    else
        std::reverse_copy(x, x + len_, block.begin());
    // The inner DCT-IV gets only the scratch prefix it reports. If it fails, the status is
    // returned and no sign is flipped.
    if (auto st = inner_->execute_with_scratch(block, scratch.first(inner_->scratch_length())); !st) return st;
    negate_odd(block.data(), len_);
    return {};
}

template class Dst4Dct4<float>;
template class Dst4Dct4<double>;
template PlanResult<float> make_dst4_dct4<float>(ExecutorHandle<float>);
template PlanResult<double> make_dst4_dct4<double>(ExecutorHandle<double>);

}  // namespace kelto
