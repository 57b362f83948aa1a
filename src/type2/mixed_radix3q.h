// DCT-II of N = 3m by one radix-3 step over an inner DCT-II of length m: each
// block is regrouped into three rows (the middle samples, the folded sums and
// the alternating folded differences), the inner executor transforms the three
// rows in one call, and a radix-3 butterfly with precomputed tangent/cosine
// rotations combines them.
#pragma once

#include <cstdint>
#include <string>
#include <span>

#include "aligned_buffer.h"
#include "complex.h"
#include "executor.h"
#include "planner.h"

namespace kelto {

template <class T>
class Dct2MixedRadix3q final : public BlockExecutor<T, Dct2MixedRadix3q<T>> {
public:
    // Tables of m-1 pairs each; the inner scratch length is read once here.
    Dct2MixedRadix3q(AlignedBuffer<Complex<T>> cos_twiddles, AlignedBuffer<Complex<T>> tan_twiddles,
                     ExecutorHandle<T> inner, std::uint64_t length);

    std::uint64_t length() const override { return length_; }
    std::uint64_t scratch_length() const override { return scratch_length_; }
    std::string describe() const override { return describe_with(*this, inner_); }

    std::span<const Complex<T>> cos_twiddles() const { return cos_twiddles_.span(); }
    std::span<const Complex<T>> tan_twiddles() const { return tan_twiddles_.span(); }

private:
    friend class BlockExecutor<T, Dct2MixedRadix3q<T>>;

    Status transform_block(const T* x, T* y, std::span<T> scratch) const;

    AlignedBuffer<Complex<T>> cos_twiddles_;
    AlignedBuffer<Complex<T>> tan_twiddles_;
    ExecutorHandle<T> inner_;
    std::uint64_t inner_scratch_length_;
    std::uint64_t length_;
    std::uint64_t scratch_length_;  // length_ + inner_scratch_length_, saturated
};

extern template class Dct2MixedRadix3q<float>;
extern template class Dct2MixedRadix3q<double>;

// n a positive multiple of 3, `inner` a DCT-II of n/3 (taken over, released on
// failure). `OutOfMemory` with the pair count n/3 - 1 when a table cannot be
// allocated.
template <class T>
PlanResult<T> make_dct2_mixed_radix3(std::uint64_t n, ExecutorHandle<T> inner);

// The portable step whatever the processor, with the same errors.
template <class T>
PlanResult<T> make_portable_dct2_mixed_radix3(std::uint64_t n, ExecutorHandle<T> inner);

}  // namespace kelto
