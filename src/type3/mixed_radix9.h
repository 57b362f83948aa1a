// DCT-III of length n = 9 m over one inner DCT-III of m run on 9 blocks.
#pragma once

#include "type3/odd_mixed_radix.h"

namespace kelto {

template <class T>
using Dct3MixedRadix9 = Dct3MixedRadixP<T, 9>;

extern template class Dct3MixedRadixP<float, 9>;
extern template class Dct3MixedRadixP<double, 9>;

// `SizeOverflow` when 9 m cannot be counted, `OutOfMemory` for the twiddle table.
template <class T>
PlanResult<T> make_dct3_mixed_radix9(ExecutorHandle<T> inner);

}  // namespace kelto
