// DCT-II of N = 7m by one radix-7 step over an inner DCT-II of length m: each
// block is regrouped into seven rows (the middle samples, three folded sums and
// three alternating folded differences), the inner executor transforms the
// seven rows in one call, and a radix-7 butterfly with precomputed
// tangent/cosine rotations combines them.
#pragma once

#include <cstdint>
#include <span>

#include "aligned_buffer.h"
#include "complex.h"
#include "executor.h"
#include "planner.h"
#include "type2/odd_radix_frame.h"

namespace kelto {

template <class T>
class Dct2MixedRadix7 final : public Dct2OddRadixFrame<T, Dct2MixedRadix7<T>, 7> {
public:
    // Tables of 3(m-1) pairs each; the inner scratch length is read once here.
    Dct2MixedRadix7(AlignedBuffer<Complex<T>> tan_twiddles, AlignedBuffer<Complex<T>> cos_twiddles,
                    ExecutorHandle<T> inner, std::uint64_t length);

    std::span<const Complex<T>> tan_twiddles() const { return this->tan_twiddles_.span(); }
    std::span<const Complex<T>> cos_twiddles() const { return this->cos_twiddles_.span(); }

private:
    friend class BlockExecutor<T, Dct2MixedRadix7<T>>;

    Status transform_block(const T* x, T* y, std::span<T> scratch) const;
};

extern template class Dct2MixedRadix7<float>;
extern template class Dct2MixedRadix7<double>;

// n a positive multiple of 7, `inner` a DCT-II of n/7 (taken over, released on
// failure). `OutOfMemory` with the pair count 3(n/7 - 1) when a table cannot be
// allocated.
template <class T>
PlanResult<T> make_dct2_mixed_radix7(std::uint64_t n, ExecutorHandle<T> inner);

}  // namespace kelto
