// Factories of the AVX2/FMA mixed-radix DCT-II steps of radix 3, 5, 7, 9, 11
// and 13, one per radix and precision. N is a positive multiple of the radix
// (the caller checks) and `inner` a DCT-II of N/p, taken over (and released
// on failure). A table that cannot be allocated gives OutOfMemory with the
// pair count h (N/p - 1) the portable twins report. They build the vectorised
// executor only: call them only where `cpu_has_avx2_fma()` holds.
#pragma once

#include <cstdint>

#include "executor.h"
#include "planner.h"

namespace kelto {

PlanResult<double> make_avx_dct2_mixed_radix3(std::uint64_t n, ExecutorHandle<double> inner);
PlanResult<float> make_avx_dct2_mixed_radix3(std::uint64_t n, ExecutorHandle<float> inner);
PlanResult<double> make_avx_dct2_mixed_radix5(std::uint64_t n, ExecutorHandle<double> inner);
PlanResult<float> make_avx_dct2_mixed_radix5(std::uint64_t n, ExecutorHandle<float> inner);
PlanResult<double> make_avx_dct2_mixed_radix7(std::uint64_t n, ExecutorHandle<double> inner);
PlanResult<float> make_avx_dct2_mixed_radix7(std::uint64_t n, ExecutorHandle<float> inner);
PlanResult<double> make_avx_dct2_mixed_radix9(std::uint64_t n, ExecutorHandle<double> inner);
PlanResult<float> make_avx_dct2_mixed_radix9(std::uint64_t n, ExecutorHandle<float> inner);
PlanResult<double> make_avx_dct2_mixed_radix11(std::uint64_t n, ExecutorHandle<double> inner);
PlanResult<float> make_avx_dct2_mixed_radix11(std::uint64_t n, ExecutorHandle<float> inner);
PlanResult<double> make_avx_dct2_mixed_radix13(std::uint64_t n, ExecutorHandle<double> inner);
PlanResult<float> make_avx_dct2_mixed_radix13(std::uint64_t n, ExecutorHandle<float> inner);

}  // namespace kelto
