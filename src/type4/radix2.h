// DCT-IV of a length N that is a multiple of 4, through one inner DCT-II of
// N/2 run over two blocks: a pre-twiddle folds the block into the two halves,
// and the two half-length spectra are recombined from both ends.
#pragma once

#include <cstdint>
#include <span>

#include "aligned_buffer.h"
#include "complex.h"
#include "executor.h"
#include "planner.h"
#include "type4/inner_frame.h"

namespace kelto {

template <class T>
class Dct4Radix2 final : public Dct4InnerFrame<T, Dct4Radix2<T>> {
public:
    Dct4Radix2(AlignedBuffer<Complex<T>> twiddles, ExecutorHandle<T> inner, std::uint64_t len,
               std::uint64_t inner_scratch);

private:
    friend class BlockExecutor<T, Dct4Radix2<T>>;

    Status transform_block(const T* x, T* y, std::span<T> scratch) const;
};

extern template class Dct4Radix2<float>;
extern template class Dct4Radix2<double>;

// n a positive multiple of 4, `inner` a DCT-II of n/2 (taken over, released on
// failure). `OutOfMemory`(n/2) when the twiddle table cannot be allocated,
// `SizeOverflow` when the scratch cannot be counted in 64 bits.
template <class T>
PlanResult<T> make_dct4_radix2(std::uint64_t n, ExecutorHandle<T> inner);

}  // namespace kelto
