// Lane moves of the AVX2/FMA DCT-IV executors, beside the arithmetic of
// avx/lanes.h and the loads, stores and reversals of avx/lane_memory.h:
// exact sign flips of alternate lanes and the interleave of two registers.
// Each comes for `F64x4` (four lanes) and `F32x8` (eight lanes), chosen by
// the register type.
//
// Internal linkage throughout: include only from AVX units.
#pragma once

#include <immintrin.h>

#include <cstddef>

#include "avx/avx_store.h"
#include "avx/lane_memory.h"
#include "avx/lanes.h"
#include "avx/target.h"

namespace kelto {
namespace {

// Exact sign flips of the even (0, 2, ...) or the odd (1, 3, ...) lanes.
KELTO_AVX2 inline F64x4 negate_even(F64x4 a) { return _mm256_xor_pd(a.v, _mm256_setr_pd(-0.0, 0.0, -0.0, 0.0)); }
KELTO_AVX2 inline F64x4 negate_odd(F64x4 a) { return _mm256_xor_pd(a.v, _mm256_setr_pd(0.0, -0.0, 0.0, -0.0)); }
KELTO_AVX2 inline F32x8 negate_even(F32x8 a) {
    return _mm256_xor_ps(a.v, _mm256_setr_ps(-0.0f, 0.0f, -0.0f, 0.0f, -0.0f, 0.0f, -0.0f, 0.0f));
}
KELTO_AVX2 inline F32x8 negate_odd(F32x8 a) {
    return _mm256_xor_ps(a.v, _mm256_setr_ps(0.0f, -0.0f, 0.0f, -0.0f, 0.0f, -0.0f, 0.0f, -0.0f));
}

// a0 b0 a1 b1 ... to p (2 x lanes values).
KELTO_AVX2 inline void store_interleaved(double* p, F64x4 a, F64x4 b) {
    const __m256d lo = _mm256_unpacklo_pd(a.v, b.v);
    const __m256d hi = _mm256_unpackhi_pd(a.v, b.v);
    _mm256_storeu_pd(p, _mm256_permute2f128_pd(lo, hi, 0x20));
    _mm256_storeu_pd(p + 4, _mm256_permute2f128_pd(lo, hi, 0x31));
}
KELTO_AVX2 inline void store_interleaved(float* p, F32x8 a, F32x8 b) {
    const __m256 lo = _mm256_unpacklo_ps(a.v, b.v);
    const __m256 hi = _mm256_unpackhi_ps(a.v, b.v);
    _mm256_storeu_ps(p, _mm256_permute2f128_ps(lo, hi, 0x20));
    _mm256_storeu_ps(p + 8, _mm256_permute2f128_ps(lo, hi, 0x31));
}

}  // namespace
}  // namespace kelto
