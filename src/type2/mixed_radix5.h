// DCT-II of N = 5m by one radix-5 step over an inner DCT-II of length m: each
// block is regrouped into five rows (the middle samples, two folded sums and
// two alternating folded differences), the inner executor transforms the five
// rows in one call, and a radix-5 butterfly with precomputed tangent/cosine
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
class Dct2MixedRadix5 final : public BlockExecutor<T, Dct2MixedRadix5<T>> {
public:
    // Tables of 2(m-1) pairs each, laid out as `make_dct2_mixed_radix5` builds them.
    Dct2MixedRadix5(AlignedBuffer<Complex<T>> tan_twiddles, AlignedBuffer<Complex<T>> cos_twiddles,
                    ExecutorHandle<T> inner, std::uint64_t length);

    std::uint64_t length() const override { return length_; }
    // N plus whatever the inner executor asks for now.
    std::uint64_t scratch_length() const override;
    std::string describe() const override { return describe_with(*this, inner_); }

    std::span<const Complex<T>> tan_twiddles() const { return tan_twiddles_.span(); }
    std::span<const Complex<T>> cos_twiddles() const { return cos_twiddles_.span(); }

private:
    friend class BlockExecutor<T, Dct2MixedRadix5<T>>;

    // One block from `x` to `y` (the same memory in place); the row buffer and
    // exactly the inner scratch are taken from the front of `scratch`.
    Status transform_block(const T* x, T* y, std::span<T> scratch) const;

    AlignedBuffer<Complex<T>> tan_twiddles_;
    AlignedBuffer<Complex<T>> cos_twiddles_;
    ExecutorHandle<T> inner_;
    std::uint64_t length_;
};

extern template class Dct2MixedRadix5<float>;
extern template class Dct2MixedRadix5<double>;

// n a positive multiple of 5, `inner` a DCT-II of n/5 (taken over, released on
// failure). `OutOfMemory` with the pair count 2(n/5 - 1) when a table cannot be
// allocated.
template <class T>
PlanResult<T> make_dct2_mixed_radix5(std::uint64_t n, ExecutorHandle<T> inner);

}  // namespace kelto
