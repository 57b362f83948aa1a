// DCT-IV of N = 19m by one radix-19 step over an inner DCT-IV of length m.
#pragma once

#include <cstdint>

#include "executor.h"
#include "planner.h"
#include "type4/radix_p.h"

namespace kelto {

template <class T>
using Dct4Radix19 = Dct4RadixP<T, 19>;

extern template class Dct4RadixP<float, 19>;
extern template class Dct4RadixP<double, 19>;

// n a positive multiple of 19, `inner` a DCT-IV of n/19 (taken over, released
// on failure). `OutOfMemory` with the twiddle count when the table cannot be
// allocated.
template <class T>
PlanResult<T> make_dct4_radix19(std::uint64_t n, ExecutorHandle<T> inner);

}  // namespace kelto
