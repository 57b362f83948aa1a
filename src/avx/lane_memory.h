// Full-width loads and stores and the lane reversal of the AVX2/FMA kernels,
// as overloads per lane type so one kernel body serves both precisions.
//
// Every access here is full width: callers use them only where all the
// lanes' values belong to the data they address. Internal linkage: include
// only from AVX units.
#pragma once

#include <immintrin.h>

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

}  // namespace
}  // namespace kelto
