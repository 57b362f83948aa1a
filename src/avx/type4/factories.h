// Factories of the AVX2/FMA DCT-IV executors and butterflies. They build the
// vectorised executor only; call them only where `cpu_has_avx2_fma()` holds.
// The decompositions take their split-form table (avx/type4/dct4_twiddles.h),
// the inner executor, its scratch length and N; the caller has checked the
// inner length.
#pragma once

#include <array>
#include <cstdint>

#include "avx/avx_store.h"
#include "avx/avx_twiddles.h"
#include "executor.h"

namespace kelto {

// Over a DCT-II of N/2, table make_avx_dct4_radix2_twiddles(N/2, N).
ExecutorHandle<double> make_avx_dct4_radix2d(AvxTable<double> twiddles, ExecutorHandle<double> inner,
                                             std::uint64_t inner_scratch, std::uint64_t n);
ExecutorHandle<float> make_avx_dct4_radix2f(AvxTable<float> twiddles, ExecutorHandle<float> inner,
                                            std::uint64_t inner_scratch, std::uint64_t n);
ExecutorHandle<double> make_avx_dct4_mixed_radix2d(AvxTable<double> twiddles, ExecutorHandle<double> inner,
                                                   std::uint64_t inner_scratch, std::uint64_t n);
ExecutorHandle<float> make_avx_dct4_mixed_radix2f(AvxTable<float> twiddles, ExecutorHandle<float> inner,
                                                  std::uint64_t inner_scratch, std::uint64_t n);

// Over a DCT-IV of N/p, table make_avx_dct4_mixed_radix_twiddles(p, N/p, N).
#define KELTO_AVX_DCT4_RADIX(P)                                                                                  \
    ExecutorHandle<double> make_avx_dct4_mixed_radix##P##d(AvxTable<double> twiddles, ExecutorHandle<double> inner, \
                                                           std::uint64_t inner_scratch, std::uint64_t n);           \
    ExecutorHandle<float> make_avx_dct4_mixed_radix##P##f(AvxTable<float> twiddles, ExecutorHandle<float> inner,    \
                                                          std::uint64_t inner_scratch, std::uint64_t n);
KELTO_AVX_DCT4_RADIX(3)
KELTO_AVX_DCT4_RADIX(5)
KELTO_AVX_DCT4_RADIX(7)
KELTO_AVX_DCT4_RADIX(9)
KELTO_AVX_DCT4_RADIX(11)
KELTO_AVX_DCT4_RADIX(13)
KELTO_AVX_DCT4_RADIX(17)
KELTO_AVX_DCT4_RADIX(19)
#undef KELTO_AVX_DCT4_RADIX

// The stateless butterflies; length 7 exists in f32 only.
ExecutorHandle<double> make_avx_dct4_butterfly3d();
ExecutorHandle<float> make_avx_dct4_butterfly3f();
ExecutorHandle<float> make_avx_dct4_butterfly7f();
ExecutorHandle<double> make_avx_dct4_butterfly9d();
ExecutorHandle<float> make_avx_dct4_butterfly9f();
ExecutorHandle<double> make_avx_dct4_butterfly11d();
ExecutorHandle<float> make_avx_dct4_butterfly11f();
ExecutorHandle<double> make_avx_dct4_butterfly13d();
ExecutorHandle<float> make_avx_dct4_butterfly13f();

// Length 27 in f32 only, with the four vectors of
// make_avx_dct4_mixed_radix_twiddles<float>(3, 9, 27).
ExecutorHandle<float> make_avx_dct4_butterfly27f(const std::array<AvxStoreF, 4>& twiddles);

}  // namespace kelto
