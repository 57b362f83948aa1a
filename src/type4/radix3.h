// DCT-IV of N = 3m by one radix-3 step over an inner DCT-IV of length m.
#pragma once

#include <cstdint>

#include "executor.h"
#include "planner.h"
#include "type4/radix_p.h"

namespace kelto {

template <class T>
using Dct4Radix3 = Dct4RadixP<T, 3>;

extern template class Dct4RadixP<float, 3>;
extern template class Dct4RadixP<double, 3>;

// n a positive multiple of 3, `inner` a DCT-IV of n/3 (taken over, released
// on failure). `OutOfMemory` with the twiddle count when the table cannot be
// allocated.
template <class T>
PlanResult<T> make_dct4_radix3(std::uint64_t n, ExecutorHandle<T> inner);

// The portable step whatever the processor, with the same errors.
template <class T>
PlanResult<T> make_portable_dct4_radix3(std::uint64_t n, ExecutorHandle<T> inner);

}  // namespace kelto
