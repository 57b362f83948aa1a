// DCT-VI of length N through a real FFT of 4N - 2 values: the block sits on the
// odd positions of an even sequence (its last value once, in the middle) and
// the outputs are half the real parts of the spectrum. N = 1 is y = x/2
// without the FFT.
#pragma once

#include <algorithm>
#include <cstdint>

#include "complex.h"
#include "fft_executor.h"
#include "planner.h"

namespace kelto {

struct Dct6FftSteps : ScaledFftLength<4, -2> {
    static constexpr const char* name = "DCT-VI";
    static constexpr std::uint64_t min_length = 1;
    static constexpr bool halves_single = true;
    static constexpr std::uint64_t single_scratch = 0;

    template <class T>
    static void extend(const T* x, std::uint64_t n, T* u) {
        const std::uint64_t m = 4 * n - 2;
        std::fill(u, u + m, T(0));
        for (std::uint64_t j = 0; j < n; ++j) u[2 * j + 1] = x[j];
        for (std::uint64_t j = 0; j + 1 < n; ++j) u[m - 1 - 2 * j] = x[j];
    }

    template <class T>
    static void extract(const Complex<T>* spectrum, std::uint64_t n, T* y) {
        for (std::uint64_t k = 0; k < n; ++k) y[k] = T(0.5) * spectrum[k].re;
    }
};

template <class T>
using Dct6Fft = FftExecutor<T, Dct6FftSteps>;

// Plans the FFT and returns the executor. An engine refusal comes back as
// `CantCreateUnderlyingFft`; sizes beyond 64 bits as `SizeOverflow`.
template <class T>
PlanResult<T> make_dct6_fft(std::uint64_t n);

}  // namespace kelto
