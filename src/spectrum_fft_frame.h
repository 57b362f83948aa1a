// The state shared by the FFT-based DCT-II, DST-II, DCT-III and DST-III: the
// n twiddles e^(-i pi k / 2N), one FFT of length N (`Fft` is its handle, real-
// to-complex or complex), the spectrum multiplier, and the FFT's scratch
// length and the total scratch, both fixed at construction. `Derived`
// supplies `transform_block`.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "aligned_buffer.h"
#include "checked.h"
#include "complex.h"
#include "executor.h"
#include "fft_engine.h"
#include "panic.h"
#include "planner.h"
#include "spectrum_mul.h"
#include "spectrum_twiddles.h"

namespace kelto {

template <class T, class Fft, class Derived>
class SpectrumFftFrame : public BlockExecutor<T, Derived> {
public:
    std::uint64_t length() const override { return length_; }
    std::uint64_t scratch_length() const override { return scratch_length_; }
    std::string describe() const override { return describe_with(*this); }

protected:
    SpectrumFftFrame(AlignedBuffer<Complex<T>> twiddles, Fft fft, SpectrumMultiplierHandle<T> multiplier,
                     std::uint64_t length, std::uint64_t fft_scratch_length, std::uint64_t scratch_length)
        : twiddles_(std::move(twiddles)),
          fft_(std::move(fft)),
          multiplier_(std::move(multiplier)),
          length_(length),
          fft_scratch_length_(fft_scratch_length),
          scratch_length_(scratch_length) {}

    AlignedBuffer<Complex<T>> twiddles_;
    Fft fft_;
    SpectrumMultiplierHandle<T> multiplier_;
    std::uint64_t length_;
    std::uint64_t fft_scratch_length_;
    std::uint64_t scratch_length_;
};

// The executors over one forward complex FFT of n (DST-II, DCT-III, DST-III):
// plans the FFT, fills the n twiddles, takes the multiplier and builds `Exec`
// with a scratch of 2 (n + FFT scratch) samples. `SizeOverflow` when that
// cannot be counted, the engine's error, `OutOfMemory`(n) for the table;
// `name` heads the stop for an engine that plans length 0.
template <class Exec, class T>
PlanResult<T> make_over_complex_fft(std::uint64_t n, const char* name) {
    // The 2n samples of the FFT buffer must be countable before an FFT is
    // asked for whose buffer could not exist.
    if (!checked_mul(n, 2)) return std::unexpected(DctError::size_overflow(n, 0));
    auto fft = make_complex_fft<T>(n, Direction::Forward);
    if (!fft) return std::unexpected(std::move(fft.error()));
    // Only an engine that plans length 0 gets here; no block has size 0.
    if (n == 0) panic(std::string(name) + ": block size zero");

    auto twiddles = make_spectrum_twiddles<T>(n);
    if (!twiddles) return std::unexpected(std::move(twiddles.error()));

    const std::uint64_t fs = (*fft)->scratch_length();
    std::optional<std::uint64_t> total = checked_add(n, fs);
    if (total) total = checked_mul(*total, 2);
    if (!total) return std::unexpected(DctError::size_overflow(n, fs));

    return ExecutorHandle<T>(std::make_shared<const Exec>(std::move(*twiddles), std::move(*fft),
                                                          make_spectrum_multiplier<T>(), n, fs, *total));
}

}  // namespace kelto
