// Loads, stores and lane permutations of the AVX2/FMA decompositions, as
// overloads per lane type so one kernel body serves both precisions.
//
// Every load and store here is full width: callers use them only where all L
// values belong to the data they address. Internal linkage: include only from
// AVX units.
#pragma once

#include <immintrin.h>

#include <cstddef>

#include "avx/avx_store.h"
#include "avx/lane_memory.h"
#include "avx/lanes.h"
#include "avx/target.h"

namespace kelto {
namespace {

// The values p[0 .. L) read from the last one backwards: lane l holds p[L-1-l].
template <class T>
KELTO_AVX2 inline typename AvxLanes<T>::Vec load_reversed(const T* p) {
    return reversed(loadu(p));
}
// Lane l goes to p[L-1-l].
template <class V, class T>
KELTO_AVX2 inline void store_reversed(T* p, V a) {
    storeu(p, reversed(a));
}

// -0.0 in the odd lanes (`odd` true) or the even lanes, +0.0 elsewhere: XOR
// with it flips those lanes' sign bits.
KELTO_AVX2 inline F64x4 sign_mask(double, bool odd) {
    return odd ? _mm256_setr_pd(0.0, -0.0, 0.0, -0.0) : _mm256_setr_pd(-0.0, 0.0, -0.0, 0.0);
}
KELTO_AVX2 inline F32x8 sign_mask(float, bool odd) {
    return odd ? _mm256_setr_ps(0.0f, -0.0f, 0.0f, -0.0f, 0.0f, -0.0f, 0.0f, -0.0f)
               : _mm256_setr_ps(-0.0f, 0.0f, -0.0f, 0.0f, -0.0f, 0.0f, -0.0f, 0.0f);
}
KELTO_AVX2 inline F64x4 flip_signs(F64x4 a, F64x4 mask) { return _mm256_xor_pd(a.v, mask.v); }
KELTO_AVX2 inline F32x8 flip_signs(F32x8 a, F32x8 mask) { return _mm256_xor_ps(a.v, mask.v); }

// [a0 b0 a1 b1 ...]: the first L values into lo, the next L into hi.
KELTO_AVX2 inline void interleave(F64x4 a, F64x4 b, F64x4& lo, F64x4& hi) {
    const __m256d l = _mm256_unpacklo_pd(a.v, b.v);
    const __m256d h = _mm256_unpackhi_pd(a.v, b.v);
    lo = _mm256_permute2f128_pd(l, h, 0x20);
    hi = _mm256_permute2f128_pd(l, h, 0x31);
}
KELTO_AVX2 inline void interleave(F32x8 a, F32x8 b, F32x8& lo, F32x8& hi) {
    const __m256 l = _mm256_unpacklo_ps(a.v, b.v);
    const __m256 h = _mm256_unpackhi_ps(a.v, b.v);
    lo = _mm256_permute2f128_ps(l, h, 0x20);
    hi = _mm256_permute2f128_ps(l, h, 0x31);
}

}  // namespace
}  // namespace kelto
