// DST-I of length N through a real FFT of 2N + 2 values: each block is
// extended to an odd sequence and the outputs are minus half the imaginary
// parts of the spectrum. Length 0 is a valid executor that holds no transforms.
#pragma once

#include <algorithm>
#include <cstdint>

#include "complex.h"
#include "fft_executor.h"
#include "planner.h"

namespace kelto {

struct Dst1FftSteps : ScaledFftLength<2, 2> {
    static constexpr const char* name = "DST-I";
    static constexpr std::uint64_t min_length = 0;
    static constexpr bool halves_single = false;
    static constexpr std::uint64_t single_scratch = 0;

    template <class T>
    static void extend(const T* x, std::uint64_t n, T* u) {
        u[0] = T(0);
        for (std::uint64_t j = 0; j < n; ++j) u[1 + j] = x[j];
        u[n + 1] = T(0);
        for (std::uint64_t i = 0; i < n; ++i) u[n + 2 + i] = -x[n - 1 - i];
    }

    template <class T>
    static void extract(const Complex<T>* spectrum, std::uint64_t n, T* y) {
        for (std::uint64_t k = 0; k < n; ++k) y[k] = T(-0.5) * spectrum[k + 1].im;
    }
};

template <class T>
using Dst1Fft = FftExecutor<T, Dst1FftSteps>;

// Plans the FFT and returns the executor. An engine refusal comes back as
// `CantCreateUnderlyingFft`; sizes beyond 64 bits as `SizeOverflow`.
template <class T>
PlanResult<T> make_dst1_fft(std::uint64_t n);

}  // namespace kelto
