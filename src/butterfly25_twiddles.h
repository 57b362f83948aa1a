// The rotation table of the length-25 DCT-II butterfly, shared by its portable
// and vectorised variants so that both hold the very same values.
#pragma once

#include <array>

namespace kelto {

// Entries 0..15 are tanpi(a_i/25), entries 16..31 cospi(a_i/25) of the same
// a_i = 2, 8, 1, 4, 4, 6, 2, 3, 6, 4, 3, 2, 8, 2, 4, 1: entry i and entry
// 16 + i form the rotation by pi a_i/25 as (B tan + A) cos. The argument is the
// T nearest to a_i/25 and the routines are those of T.
template <class T>
std::array<T, 32> make_butterfly25_twiddles();

}  // namespace kelto
