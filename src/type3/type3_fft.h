// The frame shared by the FFT-based DCT-III and DST-III: per block one
// pre-multiplication by e^(-i pi k / 2N) into N complex values, one forward
// complex FFT of length N and an unshuffle of the real parts. The DST-III is
// the DCT-III of the reversed block with its odd outputs negated, so the two
// differ only in the pre-multiplication and that sign.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <utility>

#include "aligned_buffer.h"
#include "checked.h"
#include "complex.h"
#include "executor.h"
#include "fft_engine.h"
#include "fft_executor.h"
#include "fft_failure.h"
#include "panic.h"
#include "planner.h"
#include "spectrum_mul.h"
#include "spectrum_twiddles.h"

namespace kelto {

enum class Type3Kind { Cosine, Sine };

template <class T, Type3Kind K>
class Type3Fft final : public BlockExecutor<T, Type3Fft<T, K>> {
public:
    static constexpr const char* kName = K == Type3Kind::Cosine ? "Dct3Fft" : "Dst3Fft";

    Type3Fft(AlignedBuffer<Complex<T>> twiddles, ComplexFftHandle<T> fft, SpectrumMultiplierHandle<T> multiplier,
             std::uint64_t len, std::uint64_t fft_scratch_len, std::uint64_t scratch_len)
        : twiddles_(std::move(twiddles)),
          fft_(std::move(fft)),
          multiplier_(std::move(multiplier)),
          len_(len),
          fft_scratch_len_(fft_scratch_len),
          scratch_len_(scratch_len) {}

    // Plans the FFT of n, fills the n twiddles and takes the multiplier.
    static PlanResult<T> make(std::uint64_t n) {
        // The 2n samples of the FFT buffer must be countable before an FFT
        // is asked for whose buffer could not exist.
        if (!checked_mul(n, 2)) return std::unexpected(DctError::size_overflow(n, 0));
        auto fft = make_complex_fft<T>(n, Direction::Forward);
        if (!fft) return std::unexpected(std::move(fft.error()));
        // Only an engine that plans length 0 gets here; no block has size 0.
        if (n == 0) panic(std::string(kName) + ": block size zero");

        auto twiddles = make_spectrum_twiddles<T>(n);
        if (!twiddles) return std::unexpected(std::move(twiddles.error()));

        const std::uint64_t fs = (*fft)->scratch_length();
        std::optional<std::uint64_t> total = checked_add(n, fs);
        if (total) total = checked_mul(*total, 2);
        if (!total) return std::unexpected(DctError::size_overflow(n, fs));

        return ExecutorHandle<T>(std::make_shared<const Type3Fft>(std::move(*twiddles), std::move(*fft),
                                                                  make_spectrum_multiplier<T>(), n, fs, *total));
    }

    std::uint64_t length() const override { return len_; }
    std::uint64_t scratch_length() const override { return scratch_len_; }
    std::string describe() const override { return std::string(kName) + "(" + std::to_string(len_) + ")"; }

private:
    friend class BlockExecutor<T, Type3Fft<T, K>>;

    // One block from x into y, which may be the same memory: the
    // pre-multiplication reads the whole block before anything is written.
    Status transform_block(const T* x, T* y, std::span<T> scratch) const {
        const std::uint64_t n = len_;
        auto [buffer_reals, rest] = split_scratch(scratch, 2 * n);
        const std::span<Complex<T>> buffer = as_complex(buffer_reals, n);
        const std::span<Complex<T>> fft_scratch = as_complex(rest, fft_scratch_len_);
        const std::span<const T> block(x, n);
        if constexpr (K == Type3Kind::Cosine) {
            multiplier_->dct3_preprocess(block, twiddles_.span(), buffer);
        } else {
            multiplier_->dst3_preprocess(block, twiddles_.span(), buffer);
        }
        if (auto st = as_fft_failure(fft_->execute_with_scratch(buffer, fft_scratch)); !st) return st;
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

    AlignedBuffer<Complex<T>> twiddles_;
    ComplexFftHandle<T> fft_;
    SpectrumMultiplierHandle<T> multiplier_;
    std::uint64_t len_;
    std::uint64_t fft_scratch_len_;
    std::uint64_t scratch_len_;
};

}  // namespace kelto
