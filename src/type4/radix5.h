// DCT-IV of N = 5m by one radix-5 step over an inner DCT-IV of length m.
#pragma once

#include <cstdint>

#include "executor.h"
#include "planner.h"
#include "type4/radix_p.h"

namespace kelto {

template <class T>
using Dct4Radix5 = Dct4RadixP<T, 5>;

extern template class Dct4RadixP<float, 5>;
extern template class Dct4RadixP<double, 5>;

// n a positive multiple of 5, `inner` a DCT-IV of n/5 (taken over, released
// on failure). `OutOfMemory` with the twiddle count when the table cannot be
// allocated.
template <class T>
PlanResult<T> make_dct4_radix5(std::uint64_t n, ExecutorHandle<T> inner);

}  // namespace kelto
