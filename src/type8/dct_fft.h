// DCT-VIII of length N through a real FFT of 8N + 4 values: the block sits on
// the odd positions of an even sequence, and the outputs are half the real
// parts of the first N odd bins.
#pragma once

#include <algorithm>
#include <cstdint>

#include "complex.h"
#include "fft_executor.h"
#include "planner.h"

namespace kelto {

struct Dct8FftSteps : ScaledFftLength<8, 4> {
    static constexpr const char* name = "DCT-VIII";
    static constexpr std::uint64_t min_length = 1;
    static constexpr bool halves_single = false;
    static constexpr std::uint64_t single_scratch = 0;

    template <class T>
    static void extend(const T* x, std::uint64_t n, T* u) {
        const std::uint64_t m = 8 * n + 4;
        std::fill(u, u + m, T(0));
        for (std::uint64_t j = 0; j < n; ++j) {
            u[2 * j + 1] = x[j];
            u[m - 1 - 2 * j] = x[j];
        }
    }

    template <class T>
    static void extract(const Complex<T>* spectrum, std::uint64_t n, T* y) {
        for (std::uint64_t k = 0; k < n; ++k) y[k] = T(0.5) * spectrum[2 * k + 1].re;
    }
};

template <class T>
using Dct8Fft = FftExecutor<T, Dct8FftSteps>;

// Plans the FFT and returns the executor. An engine refusal comes back as
// `CantCreateUnderlyingFft`; sizes beyond 64 bits as `SizeOverflow`.
template <class T>
PlanResult<T> make_dct8_fft(std::uint64_t n);

}  // namespace kelto
