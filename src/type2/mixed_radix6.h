// DCT-II of N = 6m as the radix-2 step (type2/mixed_radix2.h) over a radix-3
// DCT-II step (the even outputs, from the folded sums) and a radix-3 DCT-IV
// step (the odd outputs, from the folded differences), both over inner
// transforms of m: six transforms of m per step, and every output comes from
// one inner output, so the rounding errors do not accumulate across outputs.
#pragma once

#include <cstdint>

#include "executor.h"
#include "planner.h"

namespace kelto {

// `even` a DCT-II and `odd` a DCT-IV, both of length N/6. Stops with a panic
// unless N = 6 x both inner lengths (N > 0); the radix-3 steps' tables give
// their OutOfMemory when they cannot be allocated. On an AVX2/FMA processor
// every step is the vectorised twin.
template <class T>
PlanResult<T> make_dct2_mixed_radix6(std::uint64_t n, ExecutorHandle<T> even, ExecutorHandle<T> odd);

// The portable steps whatever the processor, with the same checks and errors.
template <class T>
PlanResult<T> make_portable_dct2_mixed_radix6(std::uint64_t n, ExecutorHandle<T> even, ExecutorHandle<T> odd);

extern template PlanResult<float> make_dct2_mixed_radix6<float>(std::uint64_t, ExecutorHandle<float>,
                                                                ExecutorHandle<float>);
extern template PlanResult<double> make_dct2_mixed_radix6<double>(std::uint64_t, ExecutorHandle<double>,
                                                                  ExecutorHandle<double>);
extern template PlanResult<float> make_portable_dct2_mixed_radix6<float>(std::uint64_t, ExecutorHandle<float>,
                                                                         ExecutorHandle<float>);
extern template PlanResult<double> make_portable_dct2_mixed_radix6<double>(std::uint64_t, ExecutorHandle<double>,
                                                                           ExecutorHandle<double>);

}  // namespace kelto
