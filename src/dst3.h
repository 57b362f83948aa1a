// DST-III of any length through one forward complex FFT of the same length:
// the DCT-III of the reversed block, odd outputs negated. The last input
// counts half.
#pragma once

#include <cstdint>

#include "planner.h"
#include "type3/type3_fft.h"

namespace kelto {

template <class T>
using Dst3Fft = Type3Fft<T, Type3Kind::Sine>;

// The FFT-based DST-III that the DST-III planner builds for its uncached
// lengths: FFT, twiddles (`OutOfMemory(n)`), FFT scratch, multiplier.
template <class T>
PlanResult<T> make_dst3_fft(std::uint64_t n);

}  // namespace kelto
