// DCT-II of length N = 13d by one radix-13 step over an inner DCT-II of d
// (the frame is in mixed_radix_p.h).
#pragma once

#include <cstdint>

#include "executor.h"
#include "planner.h"
#include "type2/mixed_radix_p.h"

namespace kelto {

template <class T>
using Dct2MixedRadix13 = Dct2MixedRadixP<T, 13>;

extern template class Dct2MixedRadixP<float, 13>;
extern template class Dct2MixedRadixP<double, 13>;

// Stops with a panic when N is 0 or not divisible by 13, or when the inner
// length is not N/13; a table that cannot be allocated gives OutOfMemory(6(N/13 - 1)).
template <class T>
PlanResult<T> make_dct2_mixed_radix13(std::uint64_t n, ExecutorHandle<T> inner);

extern template PlanResult<float> make_dct2_mixed_radix13<float>(std::uint64_t, ExecutorHandle<float>);
extern template PlanResult<double> make_dct2_mixed_radix13<double>(std::uint64_t, ExecutorHandle<double>);

}  // namespace kelto
