// DST-VII of length N through a real FFT of 2N + 1 values: the block, odd
// indices ascending then even indices descending, forms an odd sequence; each
// output is plus or minus half the imaginary part of one bin.
#pragma once

#include <algorithm>
#include <cstdint>

#include "complex.h"
#include "fft_executor.h"
#include "planner.h"

namespace kelto {

struct Dst7FftSteps : ScaledFftLength<2, 1> {
    static constexpr const char* name = "DST-VII";
    static constexpr std::uint64_t min_length = 1;
    static constexpr bool halves_single = false;
    static constexpr std::uint64_t single_scratch = 0;

    template <class T>
    static void extend(const T* x, std::uint64_t n, T* u) {
        // w_j = x_(2j-1) for j = 1..floor(N/2), then x_(2(N-j)) for the rest.
        const std::uint64_t half = n / 2;
        u[0] = T(0);
        for (std::uint64_t j = 1; j <= n; ++j) {
            const T w = j <= half ? x[2 * j - 1] : x[2 * (n - j)];
            u[j] = -w;
            u[2 * n + 1 - j] = w;
        }
    }

    template <class T>
    static void extract(const Complex<T>* spectrum, std::uint64_t n, T* y) {
        const std::uint64_t up = (n + 1) / 2;
        for (std::uint64_t k = 0; k < up; ++k) y[k] = T(0.5) * spectrum[2 * k + 1].im;
        for (std::uint64_t k = up; k < n; ++k) y[k] = T(-0.5) * spectrum[2 * n - 2 * k].im;
    }
};

template <class T>
using Dst7Fft = FftExecutor<T, Dst7FftSteps>;

// Plans the FFT and returns the executor. An engine refusal comes back as
// `CantCreateUnderlyingFft`; sizes beyond 64 bits as `SizeOverflow`.
template <class T>
PlanResult<T> make_dst7_fft(std::uint64_t n);

}  // namespace kelto
