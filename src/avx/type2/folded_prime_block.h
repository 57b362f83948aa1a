// One block of an odd-length DCT-II by folded direct evaluation, with the
// outputs spread over the lanes: register j accumulates outputs L*j .. L*j+L-1,
// and each pair n of the fold enters all of them at once as the register
// (s_n, d_n, s_n, d_n, ...), the sum for even outputs and the difference for
// odd ones. Every lane runs the chain of its own output exactly as the kernel
// with one block per lane does: the product of pair 0, one fused multiply-add
// per further pair in increasing order (output 2 unfused where the length
// asks for it: kUnfusedOutput2), the middle sample
// added to even outputs, and outputs 2, 3 mod 4 computed with negated weights
// and negated at the end. A block therefore has the same bits whichever walk
// transforms it, and a single block costs P steps over N/L registers instead
// of P(N-1) scalar steps.
//
// The weight table, [j][n][l] for output L*j + l and pair n, holds all ones
// for output 0 (so its chain is the plain left-to-right sum of the pairs) and
// zeros past output N-1 (those lanes are never stored).
//
// Internal linkage: include only from AVX units.
#pragma once

#include <immintrin.h>

#include <cstddef>

#include "avx/lane_memory.h"
#include "avx/lanes.h"
#include "avx/target.h"

namespace kelto {
namespace {

// The pairs (s_n, d_n) of the lanes' chunk, one register per pair with the
// pair repeated over the lanes. f64: the four pairs of s and d in lanes 0-3.
KELTO_AVX2 inline void spread_pairs(F64x4 s, F64x4 d, F64x4 (&sd)[4]) {
    const __m256d lo = _mm256_unpacklo_pd(s.v, d.v);  // s0 d0 s2 d2
    const __m256d hi = _mm256_unpackhi_pd(s.v, d.v);  // s1 d1 s3 d3
    sd[0] = _mm256_permute4x64_pd(lo, 0x44);
    sd[1] = _mm256_permute4x64_pd(hi, 0x44);
    sd[2] = _mm256_permute4x64_pd(lo, 0xEE);
    sd[3] = _mm256_permute4x64_pd(hi, 0xEE);
}

// f32: the eight pairs of s and d in lanes 0-7, each pair moved as one
// 64-bit element.
KELTO_AVX2 inline void spread_pairs(F32x8 s, F32x8 d, F32x8 (&sd)[8]) {
    const __m256d lo = _mm256_castps_pd(_mm256_unpacklo_ps(s.v, d.v));  // pairs 0 1 4 5
    const __m256d hi = _mm256_castps_pd(_mm256_unpackhi_ps(s.v, d.v));  // pairs 2 3 6 7
    sd[0] = _mm256_castpd_ps(_mm256_permute4x64_pd(lo, 0x00));
    sd[1] = _mm256_castpd_ps(_mm256_permute4x64_pd(lo, 0x55));
    sd[2] = _mm256_castpd_ps(_mm256_permute4x64_pd(hi, 0x00));
    sd[3] = _mm256_castpd_ps(_mm256_permute4x64_pd(hi, 0x55));
    sd[4] = _mm256_castpd_ps(_mm256_permute4x64_pd(lo, 0xAA));
    sd[5] = _mm256_castpd_ps(_mm256_permute4x64_pd(lo, 0xFF));
    sd[6] = _mm256_castpd_ps(_mm256_permute4x64_pd(hi, 0xAA));
    sd[7] = _mm256_castpd_ps(_mm256_permute4x64_pd(hi, 0xFF));
}

// Lane 2 of b, the others of a.
KELTO_AVX2 inline F64x4 with_lane2_of(F64x4 a, F64x4 b) { return _mm256_blend_pd(a.v, b.v, 0x4); }
KELTO_AVX2 inline F32x8 with_lane2_of(F32x8 a, F32x8 b) { return _mm256_blend_ps(a.v, b.v, 0x4); }

// What the lanes add last: the middle sample to outputs 0, 2 mod 4, and -0
// (which changes nothing, not even a zero's sign) to odd outputs.
KELTO_AVX2 inline F64x4 middle_lanes(double m) {
    return _mm256_blend_pd(_mm256_set1_pd(m), _mm256_set1_pd(-0.0), 0xA);
}
KELTO_AVX2 inline F32x8 middle_lanes(float m) {
    return _mm256_blend_ps(_mm256_set1_ps(m), _mm256_set1_ps(-0.0f), 0xAA);
}

// Negates outputs 2, 3 mod 4 (their chains ran with negated weights).
KELTO_AVX2 inline F64x4 negate_lanes23(F64x4 a) {
    return _mm256_xor_pd(a.v, _mm256_setr_pd(0.0, 0.0, -0.0, -0.0));
}
KELTO_AVX2 inline F32x8 negate_lanes23(F32x8 a) {
    return _mm256_xor_ps(a.v, _mm256_setr_ps(0.0f, 0.0f, -0.0f, -0.0f, 0.0f, 0.0f, -0.0f, -0.0f));
}

template <class T, std::size_t N, bool kUnfusedOutput2 = true>
struct FoldedPrimeBlock {
    using V = typename AvxLanes<T>::Vec;
    static constexpr std::size_t L = AvxLanes<T>::kCount;
    static constexpr std::size_t P = (N - 1) / 2;
    static constexpr std::size_t kRegs = (N + L - 1) / L;
    static constexpr std::size_t kChunks = (P + L - 1) / L;
    // The chunk loads reach x[L*kChunks - 1] and x[N - L*kChunks]: both
    // inside the block.
    static_assert(L * kChunks <= N, "the fold's loads must stay inside the block");
    using Table = T[kRegs][P][L];

    // f64 blocks whose pairs take their upper values only from the last
    // three, which a call stores with 16 + 8 bytes: those are read with the
    // same widths, so a call right after another on the same block takes
    // them from the store buffer instead of waiting for the stores to drain.
    static constexpr bool kPairsInTail = sizeof(T) == 8 && N - L * (kRegs - 1) == 3 && P <= 3;

    const Table* weights;

    // Reads the whole block before writing, so y may equal x.
    KELTO_AVX2 void operator()(const T* x, T* y) const {
        const Table& w = *weights;
        V acc[kRegs];
        V unfused;  // register 0 with output 2's chain unfused
        #pragma GCC unroll 8
        for (std::size_t c = 0; c < kChunks; ++c) {
            const V a = loadu(x + L * c);
            // lane l: x[N-1-L*c-l]
            const V b = kPairsInTail && c + 1 == kChunks ? reversed_tail(x) : reversed(loadu(x + N - L * (c + 1)));
            V sd[L];
            spread_pairs(a + b, a - b, sd);
            #pragma GCC unroll 8
            for (std::size_t i = 0; i < L; ++i) {
                const std::size_t n = L * c + i;
                if (n >= P) break;
                if (n == 0) {
                    #pragma GCC unroll 16
                    for (std::size_t j = 0; j < kRegs; ++j) acc[j] = sd[0] * load_aligned(w[j][0]);
                    if constexpr (kUnfusedOutput2) unfused = acc[0];
                } else {
                    #pragma GCC unroll 16
                    for (std::size_t j = 0; j < kRegs; ++j) acc[j] = fmadd(sd[i], load_aligned(w[j][n]), acc[j]);
                    if constexpr (kUnfusedOutput2) unfused = unfused + sd[i] * load_aligned(w[0][n]);
                }
            }
        }
        if constexpr (kUnfusedOutput2) acc[0] = with_lane2_of(acc[0], unfused);
        const V mid = middle_lanes(x[P]);
        #pragma GCC unroll 16
        for (std::size_t j = 0; j + 1 < kRegs; ++j) storeu(y + L * j, negate_lanes23(acc[j] + mid));
        store_lanes<N - L * (kRegs - 1)>(y + L * (kRegs - 1), negate_lanes23(acc[kRegs - 1] + mid));
    }

private:
    // x[N-1], x[N-2], x[N-3] in lanes 0 to 2 (lane 3: x[N-2], never used).
    KELTO_AVX2 static F64x4 reversed_tail(const double* x) {
        const __m128d pair = _mm_loadu_pd(x + N - 3);
        const __m128d last = _mm_load_sd(x + N - 1);
        return _mm256_insertf128_pd(_mm256_castpd128_pd256(_mm_shuffle_pd(last, pair, 0x2)), pair, 1);
    }
    KELTO_AVX2 static F32x8 reversed_tail(const float*) { return F32x8(0.0f); }  // never called

    // The first R lanes to p .. p+R-1 with plain stores of 16, 8 and 4 bytes.
    // A masked store would do the same, but one whose masked-off lanes reach
    // into the next page costs hundreds of cycles, and a block often ends
    // where its buffer does.
    template <std::size_t R>
    KELTO_AVX2 static void store_lanes(double* p, F64x4 v) {
        static_assert(R >= 1 && R <= 4);
        if constexpr (R == 4) {
            _mm256_storeu_pd(p, v.v);
        } else {
            const __m128d lo = _mm256_castpd256_pd128(v.v);
            if constexpr (R == 1) _mm_store_sd(p, lo);
            if constexpr (R >= 2) _mm_storeu_pd(p, lo);
            if constexpr (R == 3) _mm_store_sd(p + 2, _mm256_extractf128_pd(v.v, 1));
        }
    }
    template <std::size_t R>
    KELTO_AVX2 static void store_lanes(float* p, F32x8 v) {
        static_assert(R >= 1 && R <= 8);
        if constexpr (R == 8) {
            _mm256_storeu_ps(p, v.v);
        } else {
            __m128 part = _mm256_castps256_ps128(v.v);
            std::size_t at = 0;
            if constexpr (R >= 4) {
                _mm_storeu_ps(p, part);
                part = _mm256_extractf128_ps(v.v, 1);
                at = 4;
            }
            if constexpr (R % 4 >= 2) {
                _mm_storel_pi(reinterpret_cast<__m64*>(p + at), part);
                part = _mm_movehl_ps(part, part);
                at += 2;
            }
            if constexpr (R % 2 == 1) _mm_store_ss(p + at, part);
        }
    }

    KELTO_AVX2 static F64x4 load_aligned(const double (&r)[4]) { return _mm256_load_pd(r); }
    KELTO_AVX2 static F32x8 load_aligned(const float (&r)[8]) { return _mm256_load_ps(r); }
};

}  // namespace
}  // namespace kelto
