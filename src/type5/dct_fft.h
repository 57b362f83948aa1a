// DCT-V of length N through a real FFT of 2N - 1 values: each block is
// extended to an even sequence about index 0 and the outputs are half the real
// parts of the spectrum. N = 1 is y = x/2 without the FFT.
#pragma once

#include <algorithm>
#include <cstdint>
#include <optional>

#include "complex.h"
#include "fft_executor.h"
#include "planner.h"

namespace kelto {

struct Dct5FftSteps {
    static constexpr const char* name = "DCT-V";
    static constexpr std::uint64_t min_length = 1;
    static constexpr bool halves_single = true;
    static constexpr std::uint64_t single_scratch = 1;

    static std::optional<std::uint64_t> fft_length(std::uint64_t n) {
        if (n == 1) return 2;
        return ScaledFftLength<2, -1>::fft_length(n);
    }

    template <class T>
    static void extend(const T* x, std::uint64_t n, T* u) {
        const std::uint64_t m = 2 * n - 1;
        u[0] = x[0];
        for (std::uint64_t j = 1; j < n; ++j) {
            u[j] = x[j];
            u[m - j] = x[j];
        }
    }

    template <class T>
    static void extract(const Complex<T>* spectrum, std::uint64_t n, T* y) {
        for (std::uint64_t k = 0; k < n; ++k) y[k] = T(0.5) * spectrum[k].re;
    }
};

template <class T>
using Dct5Fft = FftExecutor<T, Dct5FftSteps>;

// Plans the FFT and returns the executor. An engine refusal comes back as
// `CantCreateUnderlyingFft`; sizes beyond 64 bits as `SizeOverflow`.
template <class T>
PlanResult<T> make_dct5_fft(std::uint64_t n);

}  // namespace kelto
