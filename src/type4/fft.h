// DCT-IV of an odd length N through one real-to-complex FFT of length N: the
// block is read through its quarter-wave symmetric extension, transformed,
// the half spectrum completed, and the outputs formed pairwise with sqrt(1/2)
// and alternating signs. No twiddle table.
#pragma once

#include <cstdint>
#include <string>
#include <span>
#include <utility>

#include "executor.h"
#include "fft_engine.h"
#include "planner.h"

namespace kelto {

template <class T>
class Dct4Odd final : public BlockExecutor<T, Dct4Odd<T>> {
public:
    Dct4Odd(RealToComplexFftHandle<T> fft, std::uint64_t fft_scratch_len, std::uint64_t len, std::uint64_t scratch_len)
        : fft_(std::move(fft)), fft_scratch_len_(fft_scratch_len), len_(len), scratch_len_(scratch_len) {}

    std::uint64_t length() const override { return len_; }
    // 3N + (N with its lowest bit cleared) + 2 + 2 * FFT scratch, in samples.
    std::uint64_t scratch_length() const override { return scratch_len_; }
    std::string describe() const override { return describe_with(*this); }

private:
    friend class BlockExecutor<T, Dct4Odd<T>>;

    Status transform_block(const T* x, T* y, std::span<T> scratch) const;

    RealToComplexFftHandle<T> fft_;
    std::uint64_t fft_scratch_len_;
    std::uint64_t len_;
    std::uint64_t scratch_len_;
};

// Takes over `fft`; its length is N. An even length stops with a panic;
// scratch that cannot be counted in 64 bits gives `SizeOverflow`.
template <class T>
PlanResult<T> make_dct4_odd(RealToComplexFftHandle<T> fft);

}  // namespace kelto
