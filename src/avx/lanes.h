// The 256-bit lane types of the AVX2/FMA kernels, beside the scalar one.
//
// A kernel body is written once over a lane type V: the scalar T (one
// transform), `F64x4` (four f64 transforms, one per lane) or `F32x8` (eight
// f32 transforms). The same IEEE operations run in every lane and in the
// scalar form, so a transform's bits never depend on which path ran it.
// `fmadd(a, b, c)` is a*b + c with a single rounding in every form; nothing
// else fuses (the library builds with -ffp-contract=off).
//
// Everything here is compiled for AVX2+FMA and has internal linkage: include
// this header only from AVX units, whose code runs only after
// `cpu_has_avx2_fma()`.
#pragma once

#include <immintrin.h>

#include <cstddef>

#include "avx/target.h"

namespace kelto {
namespace {

struct F64x4 {
    __m256d v;
    F64x4() = default;
    KELTO_AVX2 F64x4(__m256d x) : v(x) {}
    // Constants broadcast to every lane.
    KELTO_AVX2 F64x4(double c) : v(_mm256_set1_pd(c)) {}
};

struct F32x8 {
    __m256 v;
    F32x8() = default;
    KELTO_AVX2 F32x8(__m256 x) : v(x) {}
    KELTO_AVX2 F32x8(float c) : v(_mm256_set1_ps(c)) {}
};

KELTO_AVX2 inline F64x4 operator+(F64x4 a, F64x4 b) { return _mm256_add_pd(a.v, b.v); }
KELTO_AVX2 inline F64x4 operator-(F64x4 a, F64x4 b) { return _mm256_sub_pd(a.v, b.v); }
KELTO_AVX2 inline F64x4 operator*(F64x4 a, F64x4 b) { return _mm256_mul_pd(a.v, b.v); }
// Exact negation: flips the sign bit, so -(+0) is -0.
KELTO_AVX2 inline F64x4 operator-(F64x4 a) { return _mm256_xor_pd(a.v, _mm256_set1_pd(-0.0)); }
KELTO_AVX2 inline F64x4 fmadd(F64x4 a, F64x4 b, F64x4 c) { return _mm256_fmadd_pd(a.v, b.v, c.v); }

KELTO_AVX2 inline F32x8 operator+(F32x8 a, F32x8 b) { return _mm256_add_ps(a.v, b.v); }
KELTO_AVX2 inline F32x8 operator-(F32x8 a, F32x8 b) { return _mm256_sub_ps(a.v, b.v); }
KELTO_AVX2 inline F32x8 operator*(F32x8 a, F32x8 b) { return _mm256_mul_ps(a.v, b.v); }
KELTO_AVX2 inline F32x8 operator-(F32x8 a) { return _mm256_xor_ps(a.v, _mm256_set1_ps(-0.0f)); }
KELTO_AVX2 inline F32x8 fmadd(F32x8 a, F32x8 b, F32x8 c) { return _mm256_fmadd_ps(a.v, b.v, c.v); }

// The scalar forms: one fused multiply-add instruction (the builtin is
// expanded inline where FMA is enabled, and leaves the upper lanes alone
// instead of zeroing them first). The barrier keeps the optimiser from
// folding a negation of the result into the instruction: -(a*b + c) taken
// as -(a*b) - c gives +0 where the lane forms give -0 (a*b = +0, c = -0).
KELTO_AVX2 inline double fmadd(double a, double b, double c) {
    return __builtin_assoc_barrier(__builtin_fma(a, b, c));
}
KELTO_AVX2 inline float fmadd(float a, float b, float c) {
    return __builtin_assoc_barrier(__builtin_fmaf(a, b, c));
}

template <class T>
struct AvxLanes;
template <>
struct AvxLanes<double> {
    using Vec = F64x4;
    static constexpr std::size_t kCount = 4;
};
template <>
struct AvxLanes<float> {
    using Vec = F32x8;
    static constexpr std::size_t kCount = 8;
};

}  // namespace
}  // namespace kelto
