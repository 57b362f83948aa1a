// DCT-I of length N through a real FFT of 2N - 2 values: each block is
// mirror-extended (its interior reversed after it) and the outputs are the real
// parts of the spectrum.
#pragma once

#include <algorithm>
#include <cstdint>

#include "complex.h"
#include "fft_executor.h"
#include "planner.h"

namespace kelto {

struct Dct1FftSteps : ScaledFftLength<2, -2> {
    static constexpr const char* name = "DCT-I";
    static constexpr std::uint64_t min_length = 2;
    static constexpr bool halves_single = false;
    static constexpr std::uint64_t single_scratch = 0;

    template <class T>
    static void extend(const T* x, std::uint64_t n, T* u) {
        for (std::uint64_t j = 0; j < n; ++j) u[j] = x[j];
        for (std::uint64_t i = 0; i + 2 < n; ++i) u[n + i] = x[n - 2 - i];
    }

    template <class T>
    static void extract(const Complex<T>* spectrum, std::uint64_t n, T* y) {
        for (std::uint64_t k = 0; k < n; ++k) y[k] = spectrum[k].re;
    }
};

template <class T>
using Dct1Fft = FftExecutor<T, Dct1FftSteps>;

// Plans the FFT and returns the executor. An engine refusal comes back as
// `CantCreateUnderlyingFft`; sizes beyond 64 bits as `SizeOverflow`.
template <class T>
PlanResult<T> make_dct1_fft(std::uint64_t n);

}  // namespace kelto
