// DCT-IV of N = 13m by one radix-13 step over an inner DCT-IV of length m.
#pragma once

#include <cstdint>

#include "executor.h"
#include "planner.h"
#include "type4/radix_p.h"

namespace kelto {

template <class T>
using Dct4Radix13 = Dct4RadixP<T, 13>;

extern template class Dct4RadixP<float, 13>;
extern template class Dct4RadixP<double, 13>;

// n a positive multiple of 13, `inner` a DCT-IV of n/13 (taken over, released
// on failure). `OutOfMemory` with the twiddle count when the table cannot be
// allocated.
template <class T>
PlanResult<T> make_dct4_radix13(std::uint64_t n, ExecutorHandle<T> inner);

}  // namespace kelto
