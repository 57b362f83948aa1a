// DCT-III of length n = 7 m over one inner DCT-III of m run on 7 blocks.
#pragma once

#include "type3/odd_mixed_radix.h"

namespace kelto {

template <class T>
using Dct3MixedRadix7 = Dct3MixedRadixP<T, 7>;

extern template class Dct3MixedRadixP<float, 7>;
extern template class Dct3MixedRadixP<double, 7>;

// `SizeOverflow` when 7 m cannot be counted, `OutOfMemory` for the twiddle table.
template <class T>
PlanResult<T> make_dct3_mixed_radix7(ExecutorHandle<T> inner);

}  // namespace kelto
