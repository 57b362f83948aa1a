// DST-V of length N through a real FFT of 2N + 1 values: each block is
// extended to an odd sequence and the outputs are minus half the imaginary
// parts of the spectrum.
#pragma once

#include <algorithm>
#include <cstdint>

#include "complex.h"
#include "fft_executor.h"
#include "planner.h"

namespace kelto {

struct Dst5FftSteps : ScaledFftLength<2, 1> {
    static constexpr const char* name = "DST-V";
    static constexpr std::uint64_t min_length = 1;
    static constexpr bool halves_single = false;
    static constexpr std::uint64_t single_scratch = 0;

    template <class T>
    static void extend(const T* x, std::uint64_t n, T* u) {
        u[0] = T(0);
        for (std::uint64_t j = 0; j < n; ++j) {
            u[j + 1] = x[j];
            u[2 * n - j] = -x[j];
        }
    }

    template <class T>
    static void extract(const Complex<T>* spectrum, std::uint64_t n, T* y) {
        for (std::uint64_t k = 0; k < n; ++k) y[k] = T(-0.5) * spectrum[k + 1].im;
    }
};

template <class T>
using Dst5Fft = FftExecutor<T, Dst5FftSteps>;

// Plans the FFT and returns the executor. An engine refusal comes back as
// `CantCreateUnderlyingFft`; sizes beyond 64 bits as `SizeOverflow`.
template <class T>
PlanResult<T> make_dst5_fft(std::uint64_t n);

}  // namespace kelto
