// Lane operations of the AVX2/FMA DCT-III executors, overloaded on the lane
// type so that one kernel serves both precisions: the reversal of the first n
// lanes and the alternating sign, beside the loads and stores of
// avx/lane_memory.h.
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

// The even lanes of a, then the even lanes of b (a_0, a_2, ..., b_0, b_2,
// ...), and the same with the odd lanes.
KELTO_AVX2 inline F64x4 even_lanes(F64x4 a, F64x4 b) {
    return _mm256_permute4x64_pd(_mm256_unpacklo_pd(a.v, b.v), 0xD8);
}
KELTO_AVX2 inline F64x4 odd_lanes(F64x4 a, F64x4 b) {
    return _mm256_permute4x64_pd(_mm256_unpackhi_pd(a.v, b.v), 0xD8);
}
KELTO_AVX2 inline F32x8 even_lanes(F32x8 a, F32x8 b) {
    const __m256 t = _mm256_shuffle_ps(a.v, b.v, _MM_SHUFFLE(2, 0, 2, 0));
    return _mm256_castpd_ps(_mm256_permute4x64_pd(_mm256_castps_pd(t), 0xD8));
}
KELTO_AVX2 inline F32x8 odd_lanes(F32x8 a, F32x8 b) {
    const __m256 t = _mm256_shuffle_ps(a.v, b.v, _MM_SHUFFLE(3, 1, 3, 1));
    return _mm256_castpd_ps(_mm256_permute4x64_pd(_mm256_castps_pd(t), 0xD8));
}

}  // namespace
}  // namespace kelto
