// Factories of the AVX2/FMA DCT-II butterflies of lengths 29 to 512, one per
// length and precision. They build the vectorised executor only; call them
// only where `cpu_has_avx2_fma()` holds (the cache table's AVX column).
#pragma once

#include "executor.h"

namespace kelto {

ExecutorHandle<double> make_avx_dct2_butterfly29d();
ExecutorHandle<float> make_avx_dct2_butterfly29f();
ExecutorHandle<double> make_avx_dct2_butterfly31d();
ExecutorHandle<float> make_avx_dct2_butterfly31f();
ExecutorHandle<double> make_avx_dct2_butterfly37d();
ExecutorHandle<float> make_avx_dct2_butterfly37f();

}  // namespace kelto
