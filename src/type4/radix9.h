// DCT-IV of N = 9m by one radix-9 step over an inner DCT-IV of length m.
#pragma once

#include <cstdint>

#include "executor.h"
#include "planner.h"
#include "type4/radix_p.h"

namespace kelto {

template <class T>
using Dct4Radix9 = Dct4RadixP<T, 9>;

extern template class Dct4RadixP<float, 9>;
extern template class Dct4RadixP<double, 9>;

// n a positive multiple of 9, `inner` a DCT-IV of n/9 (taken over, released
// on failure). `OutOfMemory` with the twiddle count when the table cannot be
// allocated.
template <class T>
PlanResult<T> make_dct4_radix9(std::uint64_t n, ExecutorHandle<T> inner);

}  // namespace kelto
