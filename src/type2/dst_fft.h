// DST-II of any length through one forward complex FFT of the same length:
// DST-II(x)[k] = DCT-II(x')[N-1-k] with x'[n] = (-1)^n x[n], so the block is
// reordered as for the FFT-based DCT-II with its odd samples negated, and the
// real parts of the spectrum times e^(-i pi k / 2N) are written in reverse.
#pragma once

#include <cstdint>
#include <string>
#include <span>
#include <utility>

#include "aligned_buffer.h"
#include "complex.h"
#include "executor.h"
#include "fft_engine.h"
#include "planner.h"
#include "spectrum_mul.h"

namespace kelto {

template <class T>
class Dst2Fft final : public BlockExecutor<T, Dst2Fft<T>> {
public:
    Dst2Fft(AlignedBuffer<Complex<T>> twiddles, ComplexFftHandle<T> fft, SpectrumMultiplierHandle<T> multiplier,
            std::uint64_t length, std::uint64_t fft_scratch_length, std::uint64_t scratch_length)
        : twiddles_(std::move(twiddles)),
          fft_(std::move(fft)),
          multiplier_(std::move(multiplier)),
          length_(length),
          fft_scratch_length_(fft_scratch_length),
          scratch_length_(scratch_length) {}

    std::uint64_t length() const override { return length_; }
    // 2 (N + FFT scratch), in samples.
    std::uint64_t scratch_length() const override { return scratch_length_; }
    std::string describe() const override { return describe_with(*this); }

private:
    friend class BlockExecutor<T, Dst2Fft<T>>;

    Status transform_block(const T* x, T* y, std::span<T> scratch) const;

    AlignedBuffer<Complex<T>> twiddles_;
    ComplexFftHandle<T> fft_;
    SpectrumMultiplierHandle<T> multiplier_;
    std::uint64_t length_;
    std::uint64_t fft_scratch_length_;
    std::uint64_t scratch_length_;
};

// `SizeOverflow` when the scratch of n cannot be counted, the engine's
// `CantCreateUnderlyingFft`, or `OutOfMemory(n)` for the twiddle table.
template <class T>
PlanResult<T> make_dst2_fft(std::uint64_t n);

}  // namespace kelto
