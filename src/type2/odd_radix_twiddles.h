// Rotation tables of the portable odd-radix (3 to 13) DCT-II steps.
#pragma once

#include <cstdint>
#include <utility>

#include "aligned_buffer.h"
#include "complex.h"
#include "error.h"
#include "trig.h"

namespace kelto {

template <class T>
struct OddRadixTwiddles {
    AlignedBuffer<Complex<T>> tan;
    AlignedBuffer<Complex<T>> cos;
};

// For radix p, N = p m and h = (p-1)/2: m-1 rows of h pairs, row j-1 (j = 1..m-1)
// entry e with the multiplier u = p-1-2e holding (F(u j/(2N)), F(u (m-j)/(2N))),
// F = tanpi for the first table and cospi for the second. The arguments are
// formed in the sample type from 2N (formed in 64-bit, rounded once); u = 2 is
// written as a doubling. The tangent table is allocated and filled first; a
// failed allocation gives OutOfMemory(h (m-1)). Nothing is allocated for m = 1.
template <class T, unsigned P>
DctResult<OddRadixTwiddles<T>> make_odd_radix_twiddles(std::uint64_t n, std::uint64_t m) {
    constexpr unsigned h = (P - 1) / 2;
    const std::uint64_t rows = m == 0 ? 0 : m - 1;
    // rows < N/P, so the count cannot overflow.
    const std::uint64_t count = rows * h;
    const T two_n = static_cast<T>(2.0 * static_cast<double>(n));
    auto arg = [two_n](T j, unsigned u) -> T {
        const T num = u == 2 ? j + j : j * static_cast<T>(u);
        return num / two_n;
    };

    auto tan_table = AlignedBuffer<Complex<T>>::zeroed(count);
    if (!tan_table) return std::unexpected(tan_table.error());
    for (std::uint64_t j = 1; j <= rows; ++j) {
        const T jf = static_cast<T>(j);
        const T mj = static_cast<T>(m - j);
        for (unsigned e = 0; e < h; ++e) {
            const unsigned u = P - 1 - 2 * e;
            (*tan_table)[(j - 1) * h + e] = Complex<T>{tanpi(arg(jf, u)), tanpi(arg(mj, u))};
        }
    }
    auto cos_table = AlignedBuffer<Complex<T>>::zeroed(count);
    if (!cos_table) return std::unexpected(cos_table.error());
    for (std::uint64_t j = 1; j <= rows; ++j) {
        const T jf = static_cast<T>(j);
        const T mj = static_cast<T>(m - j);
        for (unsigned e = 0; e < h; ++e) {
            const unsigned u = P - 1 - 2 * e;
            (*cos_table)[(j - 1) * h + e] = Complex<T>{cospi(arg(jf, u)), cospi(arg(mj, u))};
        }
    }
    return OddRadixTwiddles<T>{std::move(*tan_table), std::move(*cos_table)};
}

}  // namespace kelto
