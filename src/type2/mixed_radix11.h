// DCT-II of length N = 11d by one radix-11 step over an inner DCT-II of d
// (the frame is in mixed_radix_p.h).
#pragma once

#include <cstdint>

#include "executor.h"
#include "planner.h"
#include "type2/mixed_radix_p.h"

namespace kelto {

template <class T>
using Dct2MixedRadix11 = Dct2MixedRadixP<T, 11>;

extern template class Dct2MixedRadixP<float, 11>;
extern template class Dct2MixedRadixP<double, 11>;

// Stops with a panic when N is 0 or not divisible by 11, or when the inner
// length is not N/11; a table that cannot be allocated gives OutOfMemory(5(N/11 - 1)).
template <class T>
PlanResult<T> make_dct2_mixed_radix11(std::uint64_t n, ExecutorHandle<T> inner);

extern template PlanResult<float> make_dct2_mixed_radix11<float>(std::uint64_t, ExecutorHandle<float>);
extern template PlanResult<double> make_dct2_mixed_radix11<double>(std::uint64_t, ExecutorHandle<double>);

}  // namespace kelto
