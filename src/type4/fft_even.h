// DCT-IV of an even length N through one call of a forward complex FFT of
// length N on two pre-twiddled sequences: even outputs come from the first,
// odd outputs from the second, each half the real part of a spectrum value
// times e^(-i pi (2k+1) / 4N).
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
class Dct4FftEven final : public BlockExecutor<T, Dct4FftEven<T>> {
public:
    Dct4FftEven(AlignedBuffer<Complex<T>> twiddles, ComplexFftHandle<T> fft, std::uint64_t fft_scratch_len,
                std::uint64_t len, std::uint64_t scratch_len)
        : twiddles_(std::move(twiddles)),
          fft_(std::move(fft)),
          fft_scratch_len_(fft_scratch_len),
          len_(len),
          scratch_len_(scratch_len) {}

    std::uint64_t length() const override { return len_; }
    // 4N + 2 * FFT scratch, in samples.
    std::uint64_t scratch_length() const override { return scratch_len_; }
    std::string describe() const override { return describe_with(*this); }

private:
    friend class BlockExecutor<T, Dct4FftEven<T>>;

    Status transform_block(const T* x, T* y, std::span<T> scratch) const;

    // Three runs of N: e^(-i pi k / 2N), e^(-3i pi k / 2N), e^(-i pi (2k+1) / 4N).
    AlignedBuffer<Complex<T>> twiddles_;
    ComplexFftHandle<T> fft_;
    std::uint64_t fft_scratch_len_;
    std::uint64_t len_;
    std::uint64_t scratch_len_;
};

// Takes over `fft`, whose length is N. An inverse FFT or an odd (or zero)
// length stops with a panic; sizes that cannot be counted in 64 bits give
// `SizeOverflow`.
template <class T>
PlanResult<T> make_dct4_fft_even(ComplexFftHandle<T> fft);

}  // namespace kelto
