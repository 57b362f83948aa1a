// Rotation tables of the AVX2/FMA DCT-IV executors, in split form: per group
// of 4 (f64) or 8 (f32) consecutive indices one vector of cosines, then one of
// sines, one index per lane, 0 in the lanes past the last index. Plain code:
// building a table runs no AVX instruction.
#pragma once

#include <cstdint>

#include "avx/avx_twiddles.h"
#include "error.h"

namespace kelto {

// Indices i = 0 .. n-1 at theta_i = pi (2i + 1) / (4N), from
// make_fft_twiddle(2i + 1, 8N) with the sine's sign flipped back;
// 2 ceil(n / lanes) vectors; `OutOfMemory`(n) when they cannot be allocated.
template <class T>
DctResult<AvxTable<T>> make_avx_dct4_radix2_twiddles(std::uint64_t n, std::uint64_t big_n);

// Radix p (odd), columns k = 0 .. m-1 of N = p m: for each group of columns
// and within it each pair j = 0 .. (p-3)/2, the vector of cos and then of
// sin of (p-1-2j)/2 * pi (2k + 1) / (2N) (make_dct4_twiddle(p, j, k, N));
// (p - 1) ceil(m / lanes) vectors; `OutOfMemory`((p-1)/2 m) when they cannot be
// allocated.
template <class T>
DctResult<AvxTable<T>> make_avx_dct4_mixed_radix_twiddles(std::uint64_t p, std::uint64_t m, std::uint64_t big_n);

}  // namespace kelto
