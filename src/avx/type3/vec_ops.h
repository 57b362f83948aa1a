// Memory and lane operations of the AVX2/FMA DCT-III executors, overloaded on
// the lane type so that one kernel serves both precisions: unaligned loads
// and stores, loads and stores of the first n lanes only (the other lanes are
// neither read nor written), lane reversal, and the alternating sign.
//
// Internal linkage; include only from AVX units.
#pragma once

#include <immintrin.h>

#include <cstddef>

#include "avx/avx_store.h"
#include "avx/lane_memory.h"
#include "avx/lanes.h"
#include "avx/target.h"

namespace kelto {
namespace {

// Lanes below n set (n <= lane count).
KELTO_AVX2 inline __m256i mask64(std::size_t n) {
    return _mm256_cmpgt_epi64(_mm256_set1_epi64x(static_cast<long long>(n)), _mm256_setr_epi64x(0, 1, 2, 3));
}
KELTO_AVX2 inline __m256i mask32(std::size_t n) {
    return _mm256_cmpgt_epi32(_mm256_set1_epi32(static_cast<int>(n)), _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7));
}

// The first n values at p in the first n lanes, zero elsewhere; nothing past
// p + n is touched.
KELTO_AVX2 inline F64x4 load_first(const double* p, std::size_t n) { return _mm256_maskload_pd(p, mask64(n)); }
KELTO_AVX2 inline F32x8 load_first(const float* p, std::size_t n) { return _mm256_maskload_ps(p, mask32(n)); }
KELTO_AVX2 inline void store_first(double* p, F64x4 v, std::size_t n) { _mm256_maskstore_pd(p, mask64(n), v.v); }
KELTO_AVX2 inline void store_first(float* p, F32x8 v, std::size_t n) { _mm256_maskstore_ps(p, mask32(n), v.v); }

// Lane l < n takes lane n-1-l; the lanes from n on keep their values.
KELTO_AVX2 inline F64x4 reverse_first(F64x4 v, std::size_t n) {
    alignas(32) int idx[8];
    for (int l = 0; l < 4; ++l) {
        const int from = l < static_cast<int>(n) ? static_cast<int>(n) - 1 - l : l;
        idx[2 * l] = 2 * from;
        idx[2 * l + 1] = 2 * from + 1;
    }
    const __m256i i = _mm256_load_si256(reinterpret_cast<const __m256i*>(idx));
    return _mm256_castps_pd(_mm256_permutevar8x32_ps(_mm256_castpd_ps(v.v), i));
}
KELTO_AVX2 inline F32x8 reverse_first(F32x8 v, std::size_t n) {
    alignas(32) int idx[8];
    for (int l = 0; l < 8; ++l) idx[l] = l < static_cast<int>(n) ? static_cast<int>(n) - 1 - l : l;
    return _mm256_permutevar8x32_ps(v.v, _mm256_load_si256(reinterpret_cast<const __m256i*>(idx)));
}

// (-1)^l applied to lane l: the sign bits of the odd lanes flipped.
KELTO_AVX2 inline F64x4 negate_odd(F64x4 v) { return _mm256_xor_pd(v.v, _mm256_setr_pd(0.0, -0.0, 0.0, -0.0)); }
KELTO_AVX2 inline F32x8 negate_odd(F32x8 v) {
    return _mm256_xor_ps(v.v, _mm256_setr_ps(0.0f, -0.0f, 0.0f, -0.0f, 0.0f, -0.0f, 0.0f, -0.0f));
}

}  // namespace
}  // namespace kelto
