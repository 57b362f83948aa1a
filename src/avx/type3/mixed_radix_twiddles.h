// The rotation table of the AVX2/FMA DCT-III mixed radix p (odd), length
// n = p m: rows j = 0 .. (p-3)/2, columns c = 1 .. m-1 with
// theta(j, c) = pi (p - 2j - 1) c / (2n). Columns go L at a time (4 in f64, 8
// in f32); per group, row by row, one vector of cosines then one of sines;
// lanes past column m-1 hold 0. Empty when m <= 1. The f32 table is computed
// in f64 and narrowed. Plain code: building it runs no AVX instruction.
#pragma once

#include <cstdint>

#include "avx/avx_twiddles.h"

namespace kelto {

template <class T>
AvxTable<T> make_avx_dct3_mixed_radix_twiddles(std::uint64_t p, std::uint64_t m, std::uint64_t n);

}  // namespace kelto
