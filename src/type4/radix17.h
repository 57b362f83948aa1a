// DCT-IV of N = 17m by one radix-17 step over an inner DCT-IV of length m.
#pragma once

#include <cstdint>

#include "executor.h"
#include "planner.h"
#include "type4/radix_p.h"

namespace kelto {

template <class T>
using Dct4Radix17 = Dct4RadixP<T, 17>;

extern template class Dct4RadixP<float, 17>;
extern template class Dct4RadixP<double, 17>;

// n a positive multiple of 17, `inner` a DCT-IV of n/17 (taken over, released
// on failure). `OutOfMemory` with the twiddle count when the table cannot be
// allocated.
template <class T>
PlanResult<T> make_dct4_radix17(std::uint64_t n, ExecutorHandle<T> inner);

}  // namespace kelto
