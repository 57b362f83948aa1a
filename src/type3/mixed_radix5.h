// DCT-III of length n = 5 m over one inner DCT-III of m run on 5 blocks.
#pragma once

#include "type3/odd_mixed_radix.h"

namespace kelto {

template <class T>
using Dct3MixedRadix5 = Dct3MixedRadixP<T, 5>;

extern template class Dct3MixedRadixP<float, 5>;
extern template class Dct3MixedRadixP<double, 5>;

// `SizeOverflow` when 5 m cannot be counted, `OutOfMemory` for the twiddle table.
template <class T>
PlanResult<T> make_dct3_mixed_radix5(ExecutorHandle<T> inner);

}  // namespace kelto
