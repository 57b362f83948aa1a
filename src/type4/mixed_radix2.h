// DCT-IV of any even length N through one inner DCT-II of N/2 run over two
// blocks: the pre-twiddle of the radix-2 executor, then one ascending pass
// that recombines the two half-length spectra, valid also when N/2 is odd.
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
class Dct4MixedRadix2 final : public Dct4InnerFrame<T, Dct4MixedRadix2<T>> {
public:
    Dct4MixedRadix2(AlignedBuffer<Complex<T>> twiddles, ExecutorHandle<T> inner, std::uint64_t len,
                    std::uint64_t inner_scratch);

private:
    friend class BlockExecutor<T, Dct4MixedRadix2<T>>;

    Status transform_block(const T* x, T* y, std::span<T> scratch) const;
};

extern template class Dct4MixedRadix2<float>;
extern template class Dct4MixedRadix2<double>;

// n positive and even, `inner` a DCT-II of n/2 (taken over, released on
// failure). `OutOfMemory`(n/2) when the twiddle table cannot be allocated,
// `SizeOverflow` when the scratch cannot be counted in 64 bits.
template <class T>
PlanResult<T> make_dct4_mixed_radix2(std::uint64_t n, ExecutorHandle<T> inner);

}  // namespace kelto
