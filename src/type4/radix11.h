// DCT-IV of N = 11m by one radix-11 step over an inner DCT-IV of length m.
#pragma once

#include <cstdint>

#include "executor.h"
#include "planner.h"
#include "type4/radix_p.h"

namespace kelto {

template <class T>
using Dct4Radix11 = Dct4RadixP<T, 11>;

extern template class Dct4RadixP<float, 11>;
extern template class Dct4RadixP<double, 11>;

// n a positive multiple of 11, `inner` a DCT-IV of n/11 (taken over, released
// on failure). `OutOfMemory` with the twiddle count when the table cannot be
// allocated.
template <class T>
PlanResult<T> make_dct4_radix11(std::uint64_t n, ExecutorHandle<T> inner);

}  // namespace kelto
