// Factories of the AVX2/FMA DCT-III executors: the butterflies of lengths 16,
// 32 and 64, the split radix and the mixed radix 3, 5, 7 and 9, one per
// precision. They build the vectorised executor only; call them only where
// `cpu_has_avx2_fma()` holds. Butterfly tables are those of the portable
// twins, value for value.
#pragma once

#include <array>
#include <cstdint>

#include "error.h"
#include "executor.h"

namespace kelto {

// Pairs (cos, sin) of pi/32, 3pi/32, 5pi/32, 7pi/32, pi/8, pi/8, pi/16,
// 3pi/16, pi/8.
ExecutorHandle<double> make_avx_dct3_butterfly16d(const std::array<double, 18>& t);
ExecutorHandle<float> make_avx_dct3_butterfly16f(const std::array<float, 18>& t);

// Pairs of (2i+1)pi/64 for i = 0..7, pi/16, 3pi/16, pi/8, then the nine pairs
// of the length-16 table.
ExecutorHandle<double> make_avx_dct3_butterfly32d(const std::array<double, 40>& t);
ExecutorHandle<float> make_avx_dct3_butterfly32f(const std::array<float, 40>& t);

// `inner`: the DCT-III of length 32 that runs the even inputs (a panic
// otherwise). Pairs of (2i+1)pi/128 for i = 0..15, then the nine pairs of the
// length-16 table.
ExecutorHandle<double> make_avx_dct3_butterfly64d(ExecutorHandle<double> inner, const std::array<double, 50>& t);
ExecutorHandle<float> make_avx_dct3_butterfly64f(ExecutorHandle<float> inner, const std::array<float, 50>& t);

// Length n over the DCT-IIIs of n/2 and n/4; stops with an equality-assertion
// panic when the half length is not twice the quarter length (or n not twice
// the half length); `OutOfMemory(n/4)` when the table cannot be allocated.
DctResult<ExecutorHandle<double>> make_avx_dct3_split_radixd(std::uint64_t n, ExecutorHandle<double> half,
                                                  ExecutorHandle<double> quarter);
DctResult<ExecutorHandle<float>> make_avx_dct3_split_radixf(std::uint64_t n, ExecutorHandle<float> half,
                                                 ExecutorHandle<float> quarter);

// Length n = p m over the DCT-III of m; stops with an equality-assertion panic
// when the inner length is not n / p; `OutOfMemory` with the portable twin's
// twiddle count (m for radix 3, (p-1)/2 m otherwise) when the table cannot be
// allocated.
DctResult<ExecutorHandle<double>> make_avx_dct3_mixed_radix3d(std::uint64_t n, ExecutorHandle<double> inner);
DctResult<ExecutorHandle<float>> make_avx_dct3_mixed_radix3f(std::uint64_t n, ExecutorHandle<float> inner);
DctResult<ExecutorHandle<double>> make_avx_dct3_mixed_radix5d(std::uint64_t n, ExecutorHandle<double> inner);
DctResult<ExecutorHandle<float>> make_avx_dct3_mixed_radix5f(std::uint64_t n, ExecutorHandle<float> inner);
DctResult<ExecutorHandle<double>> make_avx_dct3_mixed_radix7d(std::uint64_t n, ExecutorHandle<double> inner);
DctResult<ExecutorHandle<float>> make_avx_dct3_mixed_radix7f(std::uint64_t n, ExecutorHandle<float> inner);
DctResult<ExecutorHandle<double>> make_avx_dct3_mixed_radix9d(std::uint64_t n, ExecutorHandle<double> inner);
DctResult<ExecutorHandle<float>> make_avx_dct3_mixed_radix9f(std::uint64_t n, ExecutorHandle<float> inner);

}  // namespace kelto
