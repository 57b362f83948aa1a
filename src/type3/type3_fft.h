// The frame shared by the FFT-based DCT-III and DST-III: per block one
// pre-multiplication by e^(-i pi k / 2N) into N complex values, one forward
// complex FFT of length N and an unshuffle of the real parts. The DST-III is
// the DCT-III of the reversed block with its odd outputs negated, so the two
// differ only in the pre-multiplication and that sign.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <utility>

#include "aligned_buffer.h"
#include "complex.h"
#include "executor.h"
#include "fft_engine.h"
#include "fft_executor.h"
#include "fft_failure.h"
#include "planner.h"
#include "spectrum_fft_frame.h"
#include "spectrum_mul.h"

namespace kelto {

enum class Type3Kind { Cosine, Sine };

template <class T, Type3Kind K>
class Type3Fft final : public SpectrumFftFrame<T, ComplexFftHandle<T>, Type3Fft<T, K>> {
public:
    static constexpr const char* kName = K == Type3Kind::Cosine ? "Dct3Fft" : "Dst3Fft";

    Type3Fft(AlignedBuffer<Complex<T>> twiddles, ComplexFftHandle<T> fft, SpectrumMultiplierHandle<T> multiplier,
             std::uint64_t len, std::uint64_t fft_scratch_len, std::uint64_t scratch_len)
        : SpectrumFftFrame<T, ComplexFftHandle<T>, Type3Fft<T, K>>(std::move(twiddles), std::move(fft),
                                                                  std::move(multiplier), len, fft_scratch_len,
                                                                  scratch_len) {}

    // Plans the FFT of n, fills the n twiddles and takes the multiplier.
    static PlanResult<T> make(std::uint64_t n) { return make_over_complex_fft<Type3Fft, T>(n, kName); }

    std::string describe() const override { return std::string(kName) + "(" + std::to_string(this->length_) + ")"; }

private:
    friend class BlockExecutor<T, Type3Fft<T, K>>;

    // One block from x into y, which may be the same memory: the
    // pre-multiplication reads the whole block before anything is written.
    Status transform_block(const T* x, T* y, std::span<T> scratch) const {
        const std::uint64_t n = this->length_;
        auto [buffer_reals, rest] = split_scratch(scratch, 2 * n);
        const std::span<Complex<T>> buffer = as_complex(buffer_reals, n);
        const std::span<Complex<T>> fft_scratch = as_complex(rest, this->fft_scratch_length_);
        const std::span<const T> block(x, n);
        if constexpr (K == Type3Kind::Cosine) {
            this->multiplier_->dct3_preprocess(block, this->twiddles_.span(), buffer);
        } else {
            this->multiplier_->dst3_preprocess(block, this->twiddles_.span(), buffer);
        }
        if (auto st = as_fft_failure(this->fft_->execute_with_scratch(buffer, fft_scratch)); !st) return st;
        for (std::uint64_t j = 0; j < (n + 1) / 2; ++j) y[2 * j] = buffer[j].re;
        for (std::uint64_t j = 0; j < n / 2; ++j) {
            if constexpr (K == Type3Kind::Cosine) {
                y[2 * j + 1] = buffer[n - 1 - j].re;
            } else {
                y[2 * j + 1] = -buffer[n - 1 - j].re;  // a sign flip: zero comes out as -0
            }
        }
        return {};
    }
};

}  // namespace kelto
