// DST-VIII of length N through a real FFT of 8N - 4 values: the block, last
// value halved, sits on the odd positions of an odd sequence, and the outputs
// are minus half the imaginary parts of the first N odd bins. N = 1 is y = x/2
// without the FFT.
#pragma once

#include <algorithm>
#include <cstdint>
#include <optional>

#include "complex.h"
#include "fft_executor.h"
#include "planner.h"

namespace kelto {

struct Dst8FftSteps {
    static constexpr const char* name = "DST-VIII";
    static constexpr std::uint64_t min_length = 1;
    static constexpr bool halves_single = true;
    static constexpr std::uint64_t single_scratch = 1;

    static std::optional<std::uint64_t> fft_length(std::uint64_t n) {
        if (n == 1) return 2;
        return ScaledFftLength<8, -4>::fft_length(n);
    }

    template <class T>
    static void extend(const T* x, std::uint64_t n, T* u) {
        const std::uint64_t m = 8 * n - 4;
        std::fill(u, u + m, T(0));
        for (std::uint64_t j = 0; j + 1 < n; ++j) {
            u[2 * j + 1] = x[j];
            u[m - 1 - 2 * j] = -x[j];
        }
        const T last = T(0.5) * x[n - 1];
        u[2 * n - 1] = last;
        u[6 * n - 3] = -last;
    }

    template <class T>
    static void extract(const Complex<T>* spectrum, std::uint64_t n, T* y) {
        for (std::uint64_t k = 0; k < n; ++k) y[k] = T(-0.5) * spectrum[2 * k + 1].im;
    }
};

template <class T>
using Dst8Fft = FftExecutor<T, Dst8FftSteps>;

// Plans the FFT and returns the executor. An engine refusal comes back as
// `CantCreateUnderlyingFft`; sizes beyond 64 bits as `SizeOverflow`.
template <class T>
PlanResult<T> make_dst8_fft(std::uint64_t n);

}  // namespace kelto
