// Factories of the AVX2/FMA DCT-II and DST-II decompositions. They build the
// vectorised executor only; call them only where `cpu_has_avx2_fma()` holds
// and the length suits the kernel (see each function). A twiddle table that
// cannot be allocated gives the same `OutOfMemory` as the portable twin's.
#pragma once

#include <cstdint>

#include "aligned_buffer.h"
#include "executor.h"
#include "planner.h"

namespace kelto {

// Split radix over the DCT-IIs of n/2 (`half`) and n/4 (`quarter`), n
// divisible by 4. Stops with a panic when the half length is not twice the
// quarter length.
PlanResult<double> make_avx_dct2_split_radix_d(std::uint64_t n, ExecutorHandle<double> half,
                                                   ExecutorHandle<double> quarter);
PlanResult<float> make_avx_dct2_split_radix_f(std::uint64_t n, ExecutorHandle<float> half,
                                                  ExecutorHandle<float> quarter);
// The DST-II of the same lengths over the same state.
PlanResult<double> make_avx_dst2_split_radix_d(std::uint64_t n, ExecutorHandle<double> half,
                                                   ExecutorHandle<double> quarter);
PlanResult<float> make_avx_dst2_split_radix_f(std::uint64_t n, ExecutorHandle<float> half,
                                                  ExecutorHandle<float> quarter);

// One radix-2 step over the DCT-II (`even`) and the DCT-IV (`odd`) of n/2;
// n = 2 x both inner lengths (checked by the caller).
PlanResult<double> make_avx_dct2_mixed_radix2_d(std::uint64_t n, ExecutorHandle<double> even,
                                                ExecutorHandle<double> odd);
PlanResult<float> make_avx_dct2_mixed_radix2_f(std::uint64_t n, ExecutorHandle<float> even,
                                               ExecutorHandle<float> odd);

}  // namespace kelto
