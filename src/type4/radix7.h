// DCT-IV of N = 7m by one radix-7 step over an inner DCT-IV of length m.
#pragma once

#include <cstdint>

#include "executor.h"
#include "planner.h"
#include "type4/radix_p.h"

namespace kelto {

template <class T>
using Dct4Radix7 = Dct4RadixP<T, 7>;

extern template class Dct4RadixP<float, 7>;
extern template class Dct4RadixP<double, 7>;

// n a positive multiple of 7, `inner` a DCT-IV of n/7 (taken over, released
// on failure). `OutOfMemory` with the twiddle count when the table cannot be
// allocated.
template <class T>
PlanResult<T> make_dct4_radix7(std::uint64_t n, ExecutorHandle<T> inner);

}  // namespace kelto
