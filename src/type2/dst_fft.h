// DST-II of any length through one forward complex FFT of the same length:
// DST-II(x)[k] = DCT-II(x')[N-1-k] with x'[n] = (-1)^n x[n], so the block is
// reordered as for the FFT-based DCT-II with its odd samples negated, and the
// real parts of the spectrum times e^(-i pi k / 2N) are written in reverse.
#pragma once

#include <cstdint>
#include <span>
#include <utility>

#include "aligned_buffer.h"
#include "complex.h"
#include "executor.h"
#include "fft_engine.h"
#include "planner.h"
#include "spectrum_fft_frame.h"
#include "spectrum_mul.h"

namespace kelto {

template <class T>
class Dst2Fft final : public SpectrumFftFrame<T, ComplexFftHandle<T>, Dst2Fft<T>> {
public:
    // `scratch_length` is 2 (N + FFT scratch), in samples.
    Dst2Fft(AlignedBuffer<Complex<T>> twiddles, ComplexFftHandle<T> fft, SpectrumMultiplierHandle<T> multiplier,
            std::uint64_t length, std::uint64_t fft_scratch_length, std::uint64_t scratch_length)
        : SpectrumFftFrame<T, ComplexFftHandle<T>, Dst2Fft<T>>(std::move(twiddles), std::move(fft),
                                                              std::move(multiplier), length, fft_scratch_length,
                                                              scratch_length) {}

private:
    friend class BlockExecutor<T, Dst2Fft<T>>;

    Status transform_block(const T* x, T* y, std::span<T> scratch) const;
};

// `SizeOverflow` when the scratch of n cannot be counted, the engine's
// `CantCreateUnderlyingFft`, or `OutOfMemory(n)` for the twiddle table.
template <class T>
PlanResult<T> make_dst2_fft(std::uint64_t n);

}  // namespace kelto
