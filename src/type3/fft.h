// DCT-III of any length through one forward complex FFT of the same length.
// The first input counts half, as in every DCT-III executor.
#pragma once

#include <cstdint>

#include "planner.h"
#include "type3/type3_fft.h"

namespace kelto {

template <class T>
using Dct3Fft = Type3Fft<T, Type3Kind::Cosine>;

// `SizeOverflow` when the scratch of n cannot be counted, the engine's
// `CantCreateUnderlyingFft`, or `OutOfMemory(n)` for the twiddle table.
template <class T>
PlanResult<T> make_dct3_fft(std::uint64_t n);

}  // namespace kelto
