// Steps shared by the two DCT-IV executors that run one inner DCT-II of half
// the length over two blocks: the twiddle table and the pre-twiddle.
#pragma once

#include <cstdint>

#include "aligned_buffer.h"
#include "complex.h"
#include "error.h"
#include "trig.h"

namespace kelto::dct4_half {

// (cos(pi(2k+1)/(4N)), sin(pi(2k+1)/(4N))) for k < N/2. The angle is formed in
// 64-bit for both precisions; the 32-bit build rounds it before sincospi.
template <class T>
DctResult<AlignedBuffer<Complex<T>>> make_twiddles(std::uint64_t n) {
    const std::uint64_t h = n / 2;
    auto table = AlignedBuffer<Complex<T>>::zeroed(h);
    if (!table) return std::unexpected(table.error());
    Complex<T>* tw = table->data();
    for (std::uint64_t k = 0; k < h; ++k) {
        const double t = (static_cast<double>(2 * k + 1) * -2.0) / (8.0 * static_cast<double>(n));
        const SinCos<T> sc = sincospi(static_cast<T>(t));
        tw[k] = {sc.cos, -sc.sin};
    }
    return table;
}

// Folds the block x of length n into the work buffer w: the first half gets
// the rotated sums, the second half (read backwards) the rotated differences
// with alternating signs. x is only read, so w may not alias it but x may be
// the output block.
template <class T>
inline void pre_twiddle(const T* x, T* w, const Complex<T>* tw, std::uint64_t n) {
    const std::uint64_t h = n / 2;
    for (std::uint64_t k = 0; k < h; ++k) {
        const T c = tw[k].re;
        const T s = tw[k].im;
        const T lo = x[k];
        const T hi = x[n - 1 - k];
        w[k] = c * lo + s * hi;
        // (-1)^k (s lo - c hi): odd k swaps the operands instead of negating.
        if ((k & 1) == 0)
            w[n - 1 - k] = s * lo - c * hi;
        else
            w[n - 1 - k] = c * hi - s * lo;
    }
}

}  // namespace kelto::dct4_half
