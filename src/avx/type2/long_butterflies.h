// Factories of the AVX2/FMA DCT-II butterflies of lengths 29 to 512, one per
// length and precision. They build the vectorised executor only; call them
// only where `cpu_has_avx2_fma()` holds (the cache table's AVX column).
#pragma once

#include <array>

#include "avx/avx_store.h"
#include "executor.h"

namespace kelto {

ExecutorHandle<double> make_avx_dct2_butterfly29d();
ExecutorHandle<float> make_avx_dct2_butterfly29f();
ExecutorHandle<double> make_avx_dct2_butterfly31d();
ExecutorHandle<float> make_avx_dct2_butterfly31f();
ExecutorHandle<double> make_avx_dct2_butterfly37d();
ExecutorHandle<float> make_avx_dct2_butterfly37f();

// Split radix. 32: the DCT-II 16 set (cos, sin of pi/8, pi/16, 3pi/16, pi/8,
// pi/32, 3pi/32, 5pi/32, 7pi/32), the table of make_split_radix_twiddles(32),
// the DCT-II 8 set (the first three pairs). 64: its table and DCT-II 16 set,
// then the three tables of its embedded 32. 128 to 512: the table and the
// executors of N/2 and N/4.
ExecutorHandle<double> make_avx_dct2_butterfly32d(const std::array<double, 16>& half,
                                                  const std::array<AvxStoreD, 4>& split,
                                                  const std::array<double, 6>& quarter);
ExecutorHandle<double> make_avx_dct2_butterfly64d(const std::array<AvxStoreD, 8>& split,
                                                  const std::array<double, 16>& quarter,
                                                  const std::array<double, 16>& half_half,
                                                  const std::array<AvxStoreD, 4>& half_split,
                                                  const std::array<double, 6>& half_quarter);
ExecutorHandle<double> make_avx_dct2_butterfly128d(const std::array<AvxStoreD, 16>& split,
                                                   ExecutorHandle<double> half, ExecutorHandle<double> quarter);
ExecutorHandle<double> make_avx_dct2_butterfly256d(const std::array<AvxStoreD, 32>& split,
                                                   ExecutorHandle<double> half, ExecutorHandle<double> quarter);
ExecutorHandle<double> make_avx_dct2_butterfly512d(const std::array<AvxStoreD, 64>& split,
                                                   ExecutorHandle<double> half, ExecutorHandle<double> quarter);

// Split radix. 32: the DCT-II 16 set (cos, sin of pi/8, pi/16, 3pi/16, pi/8,
// pi/32, 3pi/32, 5pi/32, 7pi/32), the table of make_split_radix_twiddles(32),
// the DCT-II 8 set (the first three pairs). 64: its table and DCT-II 16 set,
// then the three tables of its embedded 32. 128 to 512: the table and the
// executors of N/2 and N/4.
ExecutorHandle<float> make_avx_dct2_butterfly32f(const std::array<float, 16>& half,
                                                  const std::array<AvxStoreF, 2>& split,
                                                  const std::array<float, 6>& quarter);
ExecutorHandle<float> make_avx_dct2_butterfly64f(const std::array<AvxStoreF, 4>& split,
                                                  const std::array<float, 16>& quarter,
                                                  const std::array<float, 16>& half_half,
                                                  const std::array<AvxStoreF, 2>& half_split,
                                                  const std::array<float, 6>& half_quarter);
ExecutorHandle<float> make_avx_dct2_butterfly128f(const std::array<AvxStoreF, 8>& split,
                                                   ExecutorHandle<float> half, ExecutorHandle<float> quarter);
ExecutorHandle<float> make_avx_dct2_butterfly256f(const std::array<AvxStoreF, 16>& split,
                                                   ExecutorHandle<float> half, ExecutorHandle<float> quarter);
ExecutorHandle<float> make_avx_dct2_butterfly512f(const std::array<AvxStoreF, 32>& split,
                                                   ExecutorHandle<float> half, ExecutorHandle<float> quarter);

// Radix 6. 36: the table of make_radix6_twiddles(36) and cos(pi/6). 216: the
// table of make_radix6_twiddles(216) and the executor of 36.
ExecutorHandle<double> make_avx_dct2_butterfly36d(const std::array<AvxStoreD, 14>& twiddles, double cos_pi_6);
ExecutorHandle<float> make_avx_dct2_butterfly36f(const std::array<AvxStoreF, 7>& twiddles, float cos_pi_6);
ExecutorHandle<double> make_avx_dct2_butterfly216d(const std::array<AvxStoreD, 63>& twiddles,
                                                   ExecutorHandle<double> dct36);
ExecutorHandle<float> make_avx_dct2_butterfly216f(const std::array<AvxStoreF, 35>& twiddles,
                                                  ExecutorHandle<float> dct36);

// Radix 3 and 9. 81: the table of make_radix3_twiddles(81) and the executor
// of 27. 243: the tables of make_mixed_radix_tan_twiddles and
// make_mixed_radix_cos_twiddles, (9, 27, 243) over the 27 in f64 and
// (3, 81, 243) over the 81 in f32.
ExecutorHandle<double> make_avx_dct2_butterfly81d(const std::array<AvxStoreD, 28>& twiddles,
                                                  ExecutorHandle<double> dct27);
ExecutorHandle<float> make_avx_dct2_butterfly81f(const std::array<AvxStoreF, 16>& twiddles,
                                                 ExecutorHandle<float> dct27);
ExecutorHandle<double> make_avx_dct2_butterfly243d(const std::array<AvxStoreD, 56>& tan_twiddles,
                                                   const std::array<AvxStoreD, 56>& cos_twiddles,
                                                   ExecutorHandle<double> dct27);
ExecutorHandle<float> make_avx_dct2_butterfly243f(const std::array<AvxStoreF, 20>& tan_twiddles,
                                                  const std::array<AvxStoreF, 20>& cos_twiddles,
                                                  ExecutorHandle<float> dct81);

// 49: the tables of make_mixed_radix_tan_twiddles and
// make_mixed_radix_cos_twiddles (7, 7, 49).
ExecutorHandle<double> make_avx_dct2_butterfly49d(const std::array<AvxStoreD, 12>& tan_twiddles,
                                                  const std::array<AvxStoreD, 12>& cos_twiddles);
ExecutorHandle<float> make_avx_dct2_butterfly49f(const std::array<AvxStoreF, 6>& tan_twiddles,
                                                 const std::array<AvxStoreF, 6>& cos_twiddles);

}  // namespace kelto
