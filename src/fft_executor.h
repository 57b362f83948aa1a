// The shared frame of the executors that compute one transform per block
// through a single real-to-complex FFT of an extended sequence (DCT-I, DST-I,
// DCT/DST V to VIII). A kind supplies its steps: the FFT length, how a block is
// extended into the FFT input and how the outputs are read off the spectrum.
//
// Steps interface (all static):
//   name                  transform name, for internal-stop messages
//   min_length            smallest N the extension and extraction are defined for
//   halves_single         N = 1 is y = x / 2, done without the FFT
//   single_scratch        scratch length reported when that shortcut applies
//   fft_length(n)         the real FFT length M, or nothing when it overflows
//                         (`ScaledFftLength` supplies the usual a N + b)
//   extend(x, n, u)       writes all M reals of u from the N values of x
//   extract(U, n, y)      writes the N outputs y from the half spectrum U
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <utility>

#include "checked.h"
#include "complex.h"
#include "error.h"
#include "executor.h"
#include "fft_engine.h"
#include "panic.h"
#include "planner.h"

namespace kelto {

// A run of 2k sample values seen as k interleaved complex values.
template <class T>
std::span<Complex<T>> as_complex(std::span<T> reals, std::uint64_t count) {
    if (count > reals.size() / 2) panic("internal stop: the source region is shorter than twice the complex scratch size");
    return {reinterpret_cast<Complex<T>*>(reals.data()), static_cast<std::size_t>(count)};
}

// The first `at` elements and the rest.
template <class T>
std::pair<std::span<T>, std::span<T>> split_scratch(std::span<T> s, std::uint64_t at) {
    if (at > s.size()) panic("internal stop: split point beyond the end of the buffer");
    return {s.first(static_cast<std::size_t>(at)), s.subspan(static_cast<std::size_t>(at))};
}

// Scratch of the frame: M reals of FFT input, fs complex of FFT scratch,
// floor(M/2) + 1 complex of FFT output.
inline std::optional<std::uint64_t> fft_frame_scratch(std::uint64_t m, std::uint64_t fs) {
    auto fft_scratch = checked_mul(fs, 2);
    auto spectrum = checked_mul(m / 2 + 1, 2);
    if (!fft_scratch || !spectrum) return std::nullopt;
    auto head = checked_add(m, *spectrum);
    if (!head) return std::nullopt;
    return checked_add(*head, *fft_scratch);
}

// fft_length(n) = Factor n + Offset for a kind's steps to inherit: nothing
// when it does not fit in 64 bits. A negative Offset is subtracted as it
// stands; the kind's min_length keeps Factor n above it.
template <std::uint64_t Factor, std::int64_t Offset>
struct ScaledFftLength {
    static std::optional<std::uint64_t> fft_length(std::uint64_t n) {
        auto scaled = checked_mul(n, Factor);
        if (!scaled) return std::nullopt;
        if constexpr (Offset >= 0) return checked_add(*scaled, static_cast<std::uint64_t>(Offset));
        else return *scaled - static_cast<std::uint64_t>(-Offset);
    }
};

template <class T, class Steps>
class FftExecutor final : public DctExecutor<T> {
public:
    // `scratch_len` must be the frame's scratch for this n and fs (or the
    // kind's single-length value); `create` computes it with overflow checks.
    FftExecutor(RealToComplexFftHandle<T> fft, std::uint64_t n, std::uint64_t fs, std::uint64_t scratch_len)
        : fft_(std::move(fft)), n_(n), fs_(fs), scratch_len_(scratch_len) {}

    // Plans the FFT of the kind's length for n. Lengths the kind's steps are
    // not defined for are a caller's fault and stop; sizes that do not fit
    // in 64 bits give `SizeOverflow`.
    static PlanResult<T> create(std::uint64_t n) {
        if (n < Steps::min_length)
            panic(std::string(Steps::name) + " via FFT needs a length of at least " +
                  std::to_string(Steps::min_length) + ", got " + std::to_string(n));
        const auto m = Steps::fft_length(n);
        if (!m) return std::unexpected(DctError::size_overflow(n, 0));
        // Reject before asking the engine for an FFT whose buffers cannot exist.
        if (!fft_frame_scratch(*m, 0)) return std::unexpected(DctError::size_overflow(n, *m));
        auto fft = make_real_fft<T>(*m);
        if (!fft) return std::unexpected(std::move(fft.error()));
        return create_with_fft(n, std::move(*fft));
    }

    // As `create`, with an FFT of the kind's length already planned.
    static PlanResult<T> create_with_fft(std::uint64_t n, RealToComplexFftHandle<T> fft) {
        if (n < Steps::min_length)
            panic(std::string(Steps::name) + " via FFT needs a length of at least " +
                  std::to_string(Steps::min_length) + ", got " + std::to_string(n));
        const auto m = Steps::fft_length(n);
        if (!m) return std::unexpected(DctError::size_overflow(n, 0));
        if (!fft || fft->length() != *m) panic(std::string(Steps::name) + " via FFT was given an FFT of the wrong length");
        const std::uint64_t fs = fft->scratch_length();
        std::uint64_t scratch_len;
        if (single_shortcut(n)) {
            scratch_len = Steps::single_scratch;
        } else {
            auto s = fft_frame_scratch(*m, fs);
            if (!s) return std::unexpected(DctError::size_overflow(*m, fs));
            scratch_len = *s;
        }
        return ExecutorHandle<T>(std::make_shared<const FftExecutor>(std::move(fft), n, fs, scratch_len));
    }

    Status execute_with_scratch(std::span<T> buffer, std::span<T> scratch) const override {
        if (single_shortcut(n_)) {
            // Every length is a multiple of 1, and the scratch is not used.
            for (T& v : buffer) v = T(0.5) * v;
            return {};
        }
        if (auto s = check_in_place(buffer.size(), n_, scratch.size(), scratch_len_); !s) return s;
        return run(buffer.data(), buffer.data(), buffer.size(), scratch);
    }

    Status execute_out_of_place_with_scratch(std::span<const T> input, std::span<T> output,
                                             std::span<T> scratch) const override {
        if (single_shortcut(n_)) {
            if (auto s = check_out_of_place(input.size(), output.size(), n_, 0, 0); !s) return s;
            for (std::size_t i = 0; i < input.size(); ++i) output[i] = T(0.5) * input[i];
            return {};
        }
        if (auto s = check_out_of_place(input.size(), output.size(), n_, scratch.size(), scratch_len_); !s) return s;
        return run(input.data(), output.data(), input.size(), scratch);
    }

    std::uint64_t length() const override { return n_; }
    std::uint64_t scratch_length() const override { return scratch_len_; }
    // Named after the kind's steps: "Dct5Fft(16)".
    std::string describe() const override {
        std::string name = executor_type_name(typeid(Steps));
        if (name.ends_with("Steps")) name.resize(name.size() - 5);
        return name + "(" + std::to_string(n_) + ")";
    }

private:
    static bool single_shortcut(std::uint64_t n) { return Steps::halves_single && n == 1; }

    // `in` and `out` may be the same buffer: each block is fully read into
    // the FFT input before any of its outputs is written.
    Status run(const T* in, T* out, std::uint64_t len, std::span<T> scratch) const {
        // N = 0 holds no transforms; the size checks have already passed.
        if (len == 0 || n_ == 0) return {};
        const std::uint64_t m = *Steps::fft_length(n_);
        auto [fft_in, rest] = split_scratch(scratch, m);
        auto [fft_scratch_reals, spectrum_reals] = split_scratch(rest, 2 * fs_);
        auto fft_scratch = as_complex(fft_scratch_reals, fs_);
        auto spectrum = as_complex(spectrum_reals, m / 2 + 1);
        const std::span<const T> fft_input(fft_in);
        for (std::uint64_t off = 0; off < len; off += n_) {
            Steps::extend(in + off, n_, fft_in.data());
            if (auto s = fft_->execute_with_scratch(fft_input, spectrum, fft_scratch); !s) {
                DctError e = std::move(s.error());
                if (e.kind != DctErrorKind::FftError) e = fft_error_to_underlying(std::move(e));
                return std::unexpected(std::move(e));
            }
            Steps::extract(static_cast<const Complex<T>*>(spectrum.data()), n_, out + off);
        }
        return {};
    }

    RealToComplexFftHandle<T> fft_;
    std::uint64_t n_;
    std::uint64_t fs_;
    std::uint64_t scratch_len_;
};

}  // namespace kelto
