// The pre-multiplication table of the FFT-based DCT-II, DST-II, DCT-III and
// DST-III executors.
#pragma once

#include <cstdint>
#include <expected>

#include "aligned_buffer.h"
#include "complex.h"
#include "error.h"
#include "trig.h"

namespace kelto {

// Entry k (k < N) is e^(-i pi k / 2N): sincospi of -2k / 4N, formed in double
// (4.0 * N is the exact double of the integer 4N for every length an FFT is
// planned for) and rounded once to the sample type. OutOfMemory(N) when the
// table cannot be allocated.
template <class T>
DctResult<AlignedBuffer<Complex<T>>> make_spectrum_twiddles(std::uint64_t n) {
    auto twiddles = AlignedBuffer<Complex<T>>::zeroed(n);
    if (!twiddles) return std::unexpected(DctError::out_of_memory(n));
    const double four_n = 4.0 * static_cast<double>(n);
    for (std::uint64_t k = 0; k < n; ++k) {
        const double t = (static_cast<double>(k) * -2.0) / four_n;
        const auto sc = sincospi(static_cast<T>(t));
        (*twiddles)[k] = {sc.cos, sc.sin};
    }
    return twiddles;
}

}  // namespace kelto
