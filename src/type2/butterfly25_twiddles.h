// The 32 tangents and cosines of the length-25 DCT-II butterflies.
#pragma once

#include <array>

namespace kelto {

// With q = (2, 8, 1, 4, 4, 6, 2, 3, 6, 4, 3, 2, 8, 2, 4, 1): value i is
// tanpi(q_i / 25) and value 16 + i is cospi(q_i / 25), for i = 0 .. 15, in T.
template <class T>
std::array<T, 32> make_butterfly25_twiddles();

}  // namespace kelto
