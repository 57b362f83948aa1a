// Loads, stores and the lane reversals of the AVX2/FMA kernels, as overloads
// per lane type so one kernel body serves both precisions.
//
// The full-width accesses serve only where all the lanes' values belong to
// the data they address; the masked ones (`load_first`, `store_first`) touch
// only the memory of their active lanes. Internal linkage: include only from
// AVX units.
#pragma once

#include <immintrin.h>

#include <cstddef>

#include "avx/avx_store.h"
#include "avx/lanes.h"
#include "avx/target.h"

namespace kelto {
namespace {

KELTO_AVX2 inline F64x4 loadu(const double* p) { return _mm256_loadu_pd(p); }
KELTO_AVX2 inline F32x8 loadu(const float* p) { return _mm256_loadu_ps(p); }
KELTO_AVX2 inline void storeu(double* p, F64x4 a) { _mm256_storeu_pd(p, a.v); }
KELTO_AVX2 inline void storeu(float* p, F32x8 a) { _mm256_storeu_ps(p, a.v); }

// One table entry; entries are 32-byte aligned.
KELTO_AVX2 inline F64x4 load_entry(const AvxStoreD& s) { return _mm256_load_pd(reinterpret_cast<const double*>(&s)); }
KELTO_AVX2 inline F32x8 load_entry(const AvxStoreF& s) { return _mm256_load_ps(reinterpret_cast<const float*>(&s)); }

// Lane l takes lane L-1-l.
KELTO_AVX2 inline F64x4 reversed(F64x4 a) { return _mm256_permute4x64_pd(a.v, 0x1B); }
KELTO_AVX2 inline F32x8 reversed(F32x8 a) {
    return _mm256_permutevar8x32_ps(a.v, _mm256_setr_epi32(7, 6, 5, 4, 3, 2, 1, 0));
}

// Lane i takes lane r - 1 - i, for i < r: the first r lanes reversed among
// themselves (the other lanes carry no meaning).
KELTO_AVX2 inline F64x4 reversed_first(F64x4 a, std::size_t r) {
    const __m256i lane = _mm256_and_si256(
        _mm256_sub_epi32(_mm256_set1_epi32(static_cast<int>(r) - 1), _mm256_setr_epi32(0, 0, 1, 1, 2, 2, 3, 3)),
        _mm256_set1_epi32(3));
    const __m256i idx = _mm256_add_epi32(_mm256_slli_epi32(lane, 1), _mm256_setr_epi32(0, 1, 0, 1, 0, 1, 0, 1));
    return _mm256_castps_pd(_mm256_permutevar8x32_ps(_mm256_castpd_ps(a.v), idx));
}
KELTO_AVX2 inline F32x8 reversed_first(F32x8 a, std::size_t r) {
    const __m256i idx = _mm256_and_si256(
        _mm256_sub_epi32(_mm256_set1_epi32(static_cast<int>(r) - 1), _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7)),
        _mm256_set1_epi32(7));
    return _mm256_permutevar8x32_ps(a.v, idx);
}

// Lanes 0 .. r-1 active, r <= lane count (none for r = 0).
KELTO_AVX2 inline __m256i first_lanes_d(std::size_t r) {
    return _mm256_cmpgt_epi64(_mm256_set1_epi64x(static_cast<long long>(r)), _mm256_setr_epi64x(0, 1, 2, 3));
}
KELTO_AVX2 inline __m256i first_lanes_f(std::size_t r) {
    return _mm256_cmpgt_epi32(_mm256_set1_epi32(static_cast<int>(r)), _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7));
}

// The first r values at p into lanes 0 .. r-1, zero elsewhere; nothing past
// p + r is read.
KELTO_AVX2 inline F64x4 load_first(const double* p, std::size_t r) {
    return _mm256_maskload_pd(p, first_lanes_d(r));
}
KELTO_AVX2 inline F32x8 load_first(const float* p, std::size_t r) {
    return _mm256_maskload_ps(p, first_lanes_f(r));
}
// Lanes 0 .. r-1 to p .. p + r - 1; nothing else is written.
KELTO_AVX2 inline void store_first(double* p, std::size_t r, F64x4 a) {
    _mm256_maskstore_pd(p, first_lanes_d(r), a.v);
}
KELTO_AVX2 inline void store_first(float* p, std::size_t r, F32x8 a) {
    _mm256_maskstore_ps(p, first_lanes_f(r), a.v);
}

}  // namespace
}  // namespace kelto
