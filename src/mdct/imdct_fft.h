// IMDCT of N coefficients per block into a frame of 2N values through one
// forward complex FFT of length N/2 between a pre-twiddle and a post-twiddle
// by e^(-i pi (j + 1/8) / N). No window, no scaling, no overlap-add.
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

namespace kelto {

template <class T>
class ImdctFft final : public DctExecutor<T> {
public:
    ImdctFft(AlignedBuffer<Complex<T>> twiddles, ComplexFftHandle<T> fft, std::uint64_t len, std::uint64_t fft_scratch,
             std::uint64_t scratch_len)
        : twiddles_(std::move(twiddles)),
          fft_(std::move(fft)),
          len_(len),
          fft_scratch_(fft_scratch),
          scratch_len_(scratch_len) {}

    // There is no in-place IMDCT: always `InvalidSizeMultiplier(N, 2N)`.
    Status execute(std::span<T> buffer) const override;
    Status execute_with_scratch(std::span<T> buffer, std::span<T> scratch) const override;
    // Input k blocks of N coefficients, output k frames of 2N values.
    Status execute_out_of_place_with_scratch(std::span<const T> input, std::span<T> output,
                                             std::span<T> scratch) const override;
    // Coefficients per block.
    std::uint64_t length() const override { return len_; }
    // N + 2 * FFT scratch, in samples.
    std::uint64_t scratch_length() const override { return scratch_len_; }
    std::string describe() const override { return describe_with(*this); }

private:
    // (cos, sin) of pi (i + 1/8) / N, i < N/2.
    AlignedBuffer<Complex<T>> twiddles_;
    ComplexFftHandle<T> fft_;
    std::uint64_t len_;
    std::uint64_t fft_scratch_;
    std::uint64_t scratch_len_;
};

// N < 4 gives `InvalidSizeMultiplier(N, 4)`, odd N `InvalidSizeMultiplier(N, 2)`;
// then the engine's `CantCreateUnderlyingFft` for the FFT of N/2, or
// `SizeOverflow` for sizes that cannot be counted in 64 bits.
template <class T>
PlanResult<T> make_imdct_fft(std::uint64_t n);

}  // namespace kelto
