// The frame of the AVX2/FMA fixed-length butterflies: the argument checks in
// their fixed order, and the walk over the blocks of a buffer.
//
// `AvxButterfly<T, N, Kernel>` runs a kernel written once over a lane type
// (see avx/lanes.h): groups of 4 (f64) or 8 (f32) consecutive blocks, block g
// of the group in lane g, then the blocks that do not fill a group one at a
// time through the scalar form. A Kernel is a copyable struct with
//
//     template <class V> void operator()(const V (&x)[N], V (&y)[N]) const;
//
// `AvxBlockButterfly<T, N, Kernel>` instead hands one block at a time to a
// kernel that spreads that block over the lanes itself:
//
//     void operator()(const T* x, T* y) const;
//
// x is a copy of the block, or with kCopyBlock = false the block itself (y
// may then equal x: such a kernel reads the whole block before writing, and
// never past its N values).
//
// `AvxGroupedBlockButterfly<T, N, GroupKernel, BlockKernel>` runs full groups
// through a kernel of the first kind and the rest through one of the second,
// for lengths whose one-block kernel is fast alone but slow over batches.
//
// Internal linkage throughout: include only from AVX units.
#pragma once

#include <immintrin.h>

#include <cstddef>
#include <cstdint>
#include <span>
#include <type_traits>

#include "avx/lanes.h"
#include "avx/target.h"
#include "error.h"
#include "executor.h"

namespace kelto {
namespace {

KELTO_AVX2 inline void transpose4(__m256d& a, __m256d& b, __m256d& c, __m256d& d) {
    const __m256d t0 = _mm256_unpacklo_pd(a, b);
    const __m256d t1 = _mm256_unpackhi_pd(a, b);
    const __m256d t2 = _mm256_unpacklo_pd(c, d);
    const __m256d t3 = _mm256_unpackhi_pd(c, d);
    a = _mm256_permute2f128_pd(t0, t2, 0x20);
    b = _mm256_permute2f128_pd(t1, t3, 0x20);
    c = _mm256_permute2f128_pd(t0, t2, 0x31);
    d = _mm256_permute2f128_pd(t1, t3, 0x31);
}

KELTO_AVX2 inline void transpose8(__m256 (&r)[8]) {
    __m256 t[8];
    __m256 u[8];
    #pragma GCC unroll 8
    for (int i = 0; i < 4; ++i) {
        t[2 * i] = _mm256_unpacklo_ps(r[2 * i], r[2 * i + 1]);
        t[2 * i + 1] = _mm256_unpackhi_ps(r[2 * i], r[2 * i + 1]);
    }
    #pragma GCC unroll 8
    for (int i = 0; i < 2; ++i) {
        u[4 * i + 0] = _mm256_shuffle_ps(t[4 * i], t[4 * i + 2], _MM_SHUFFLE(1, 0, 1, 0));
        u[4 * i + 1] = _mm256_shuffle_ps(t[4 * i], t[4 * i + 2], _MM_SHUFFLE(3, 2, 3, 2));
        u[4 * i + 2] = _mm256_shuffle_ps(t[4 * i + 1], t[4 * i + 3], _MM_SHUFFLE(1, 0, 1, 0));
        u[4 * i + 3] = _mm256_shuffle_ps(t[4 * i + 1], t[4 * i + 3], _MM_SHUFFLE(3, 2, 3, 2));
    }
    #pragma GCC unroll 8
    for (int i = 0; i < 4; ++i) {
        r[i] = _mm256_permute2f128_ps(u[i], u[4 + i], 0x20);
        r[4 + i] = _mm256_permute2f128_ps(u[i], u[4 + i], 0x31);
    }
}

// Element i of the 4 (8) blocks at src, src + N, ... into x[i], for every i.
template <std::size_t N>
KELTO_AVX2 inline void load_group(const double* src, F64x4 (&x)[N]) {
    constexpr std::size_t kFull = N - N % 4;
    for (std::size_t i = 0; i < kFull; i += 4) {
        __m256d a = _mm256_loadu_pd(src + i);
        __m256d b = _mm256_loadu_pd(src + N + i);
        __m256d c = _mm256_loadu_pd(src + 2 * N + i);
        __m256d d = _mm256_loadu_pd(src + 3 * N + i);
        transpose4(a, b, c, d);
        x[i] = a;
        x[i + 1] = b;
        x[i + 2] = c;
        x[i + 3] = d;
    }
    if constexpr (kFull < N)
        for (std::size_t i = kFull; i < N; ++i) x[i] = _mm256_setr_pd(src[i], src[N + i], src[2 * N + i], src[3 * N + i]);
}

template <std::size_t N>
KELTO_AVX2 inline void store_group(const F64x4 (&y)[N], double* dst) {
    constexpr std::size_t kFull = N - N % 4;
    for (std::size_t i = 0; i < kFull; i += 4) {
        __m256d a = y[i].v;
        __m256d b = y[i + 1].v;
        __m256d c = y[i + 2].v;
        __m256d d = y[i + 3].v;
        transpose4(a, b, c, d);
        _mm256_storeu_pd(dst + i, a);
        _mm256_storeu_pd(dst + N + i, b);
        _mm256_storeu_pd(dst + 2 * N + i, c);
        _mm256_storeu_pd(dst + 3 * N + i, d);
    }
    if constexpr (kFull < N)
        for (std::size_t i = kFull; i < N; ++i) {
        alignas(32) double t[4];
        _mm256_store_pd(t, y[i].v);
        #pragma GCC unroll 8
        for (std::size_t l = 0; l < 4; ++l) dst[l * N + i] = t[l];
    }
}

// Length 3: the four blocks are three whole registers, regrouped by 128-bit
// halves instead of twelve single loads and stores (A = a0 a1 a2 b0,
// B = b1 b2 c0 c1, C = c2 d0 d1 d2 for blocks a to d).
template <>
KELTO_AVX2 inline void load_group<3>(const double* src, F64x4 (&x)[3]) {
    const __m256d a = _mm256_loadu_pd(src);
    const __m256d b = _mm256_loadu_pd(src + 4);
    const __m256d c = _mm256_loadu_pd(src + 8);
    const __m256d m = _mm256_permute2f128_pd(a, c, 0x21);  // a2 b0 c2 d0
    x[0] = _mm256_blend_pd(_mm256_blend_pd(a, b, 0x4), m, 0xA);
    x[1] = _mm256_shuffle_pd(_mm256_blend_pd(a, b, 0x8), _mm256_blend_pd(b, c, 0x4), 0x5);
    x[2] = _mm256_blend_pd(m, _mm256_blend_pd(b, c, 0x8), 0xA);
}

template <>
KELTO_AVX2 inline void store_group<3>(const F64x4 (&y)[3], double* dst) {
    const __m256d lo = _mm256_unpacklo_pd(y[0].v, y[1].v);     // a0 a1 c0 c1
    const __m256d hi = _mm256_unpackhi_pd(y[1].v, y[2].v);     // b1 b2 d1 d2
    const __m256d mid = _mm256_shuffle_pd(y[2].v, y[0].v, 0xA);  // a2 b0 c2 d0
    _mm256_storeu_pd(dst, _mm256_permute2f128_pd(lo, mid, 0x20));
    _mm256_storeu_pd(dst + 4, _mm256_permute2f128_pd(hi, lo, 0x30));
    _mm256_storeu_pd(dst + 8, _mm256_permute2f128_pd(mid, hi, 0x31));
}

// Eight f32 blocks shorter than a register are N whole registers: value i of
// block l is element l N + i of the group. Each value (each register of the
// group) gathers its lanes from the N registers with one permutation of each
// and a blend by constant masks, instead of eight single loads (stores) per
// value. The work grows as N squared: used up to N = 5 (at 6 and 7 the
// quads below are faster).
template <std::size_t N>
struct SmallGroupLanes {
    // Element e of the group: register e / 8, lane e % 8.
    struct Tables {
        alignas(32) int load_index[N][8];     // [i][l]: lane of element l N + i
        alignas(32) int load_mask[N][N][8];   // [i][s][l]: element l N + i lies in register s
        alignas(32) int store_index[N][8];    // [s][k]: block of element 8 s + k
        alignas(32) int store_mask[N][N][8];  // [s][i][k]: element 8 s + k is value i
    };
    static constexpr Tables kTables = [] {
        Tables t{};
        for (std::size_t i = 0; i < N; ++i)
            for (std::size_t l = 0; l < 8; ++l) {
                const std::size_t e = l * N + i;
                t.load_index[i][l] = int(e % 8);
                for (std::size_t s = 0; s < N; ++s) t.load_mask[i][s][l] = e / 8 == s ? -1 : 0;
            }
        for (std::size_t s = 0; s < N; ++s)
            for (std::size_t k = 0; k < 8; ++k) {
                const std::size_t e = 8 * s + k;
                t.store_index[s][k] = int(e / N);
                for (std::size_t i = 0; i < N; ++i) t.store_mask[s][i][k] = e % N == i ? -1 : 0;
            }
        return t;
    }();
};

KELTO_AVX2 inline __m256i small_group_row(const int (&r)[8]) {
    return _mm256_load_si256(reinterpret_cast<const __m256i*>(r));
}

template <std::size_t N>
KELTO_AVX2 inline void load_small_group(const float* src, F32x8 (&x)[N]) {
    constexpr const auto& t = SmallGroupLanes<N>::kTables;
    __m256 v[N];
    #pragma GCC unroll 8
    for (std::size_t s = 0; s < N; ++s) v[s] = _mm256_loadu_ps(src + 8 * s);
    #pragma GCC unroll 8
    for (std::size_t i = 0; i < N; ++i) {
        const __m256i idx = small_group_row(t.load_index[i]);
        __m256 r = _mm256_permutevar8x32_ps(v[0], idx);
        #pragma GCC unroll 8
        for (std::size_t s = 1; s < N; ++s)
            r = _mm256_blendv_ps(r, _mm256_permutevar8x32_ps(v[s], idx),
                                 _mm256_castsi256_ps(small_group_row(t.load_mask[i][s])));
        x[i] = r;
    }
}

template <std::size_t N>
KELTO_AVX2 inline void store_small_group(const F32x8 (&y)[N], float* dst) {
    constexpr const auto& t = SmallGroupLanes<N>::kTables;
    #pragma GCC unroll 8
    for (std::size_t s = 0; s < N; ++s) {
        const __m256i idx = small_group_row(t.store_index[s]);
        __m256 r = _mm256_permutevar8x32_ps(y[0].v, idx);
        #pragma GCC unroll 8
        for (std::size_t i = 1; i < N; ++i)
            r = _mm256_blendv_ps(r, _mm256_permutevar8x32_ps(y[i].v, idx),
                                 _mm256_castsi256_ps(small_group_row(t.store_mask[s][i])));
        _mm256_storeu_ps(dst + 8 * s, r);
    }
}

// Values v .. v+3 of eight f32 blocks of length N at p = src + v into q[0..3]:
// block l's four values as one 16-byte load, blocks l and l+4 in the two
// halves of a register, then a 4 x 4 transposition within the halves.
template <std::size_t N>
KELTO_AVX2 inline void load_quads(const float* p, __m256 (&q)[4]) {
    __m256 r[4];
    #pragma GCC unroll 4
    for (std::size_t l = 0; l < 4; ++l)
        r[l] = _mm256_insertf128_ps(_mm256_castps128_ps256(_mm_loadu_ps(p + l * N)), _mm_loadu_ps(p + (l + 4) * N), 1);
    const __m256 t0 = _mm256_unpacklo_ps(r[0], r[1]);
    const __m256 t1 = _mm256_unpackhi_ps(r[0], r[1]);
    const __m256 t2 = _mm256_unpacklo_ps(r[2], r[3]);
    const __m256 t3 = _mm256_unpackhi_ps(r[2], r[3]);
    q[0] = _mm256_shuffle_ps(t0, t2, 0x44);
    q[1] = _mm256_shuffle_ps(t0, t2, 0xEE);
    q[2] = _mm256_shuffle_ps(t1, t3, 0x44);
    q[3] = _mm256_shuffle_ps(t1, t3, 0xEE);
}

// The inverse: q[0..3] (values v .. v+3, block l in lane l) to p = dst + v.
template <std::size_t N>
KELTO_AVX2 inline void store_quads(const __m256 (&q)[4], float* p) {
    const __m256 t0 = _mm256_unpacklo_ps(q[0], q[1]);
    const __m256 t1 = _mm256_unpackhi_ps(q[0], q[1]);
    const __m256 t2 = _mm256_unpacklo_ps(q[2], q[3]);
    const __m256 t3 = _mm256_unpackhi_ps(q[2], q[3]);
    const __m256 r[4] = {_mm256_shuffle_ps(t0, t2, 0x44), _mm256_shuffle_ps(t0, t2, 0xEE),
                         _mm256_shuffle_ps(t1, t3, 0x44), _mm256_shuffle_ps(t1, t3, 0xEE)};
    #pragma GCC unroll 4
    for (std::size_t l = 0; l < 4; ++l) {
        _mm_storeu_ps(p + l * N, _mm256_castps256_ps128(r[l]));
        _mm_storeu_ps(p + (l + 4) * N, _mm256_extractf128_ps(r[l], 1));
    }
}

template <std::size_t N>
KELTO_AVX2 inline void load_group(const float* src, F32x8 (&x)[N]) {
    constexpr std::size_t kFull = N - N % 8;
    for (std::size_t i = 0; i < kFull; i += 8) {
        __m256 r[8];
        #pragma GCC unroll 8
        for (std::size_t l = 0; l < 8; ++l) r[l] = _mm256_loadu_ps(src + l * N + i);
        transpose8(r);
        #pragma GCC unroll 8
        for (std::size_t l = 0; l < 8; ++l) x[i + l] = r[l];
    }
    if constexpr (N <= 5) {
        load_small_group<N>(src, x);
    } else if constexpr (N < 8) {
        // Lengths 6 and 7: values 0 .. 3 and N-4 .. N-1 of every block, by
        // quads (the values they share are read twice).
        __m256 q[4];
        load_quads<N>(src, q);
        #pragma GCC unroll 4
        for (std::size_t i = 0; i < 4; ++i) x[i] = q[i];
        load_quads<N>(src + N - 4, q);
        #pragma GCC unroll 4
        for (std::size_t i = 4; i < N; ++i) x[i] = q[i - (N - 4)];
    } else if constexpr (kFull < N)
        for (std::size_t i = kFull; i < N; ++i)
        x[i] = _mm256_setr_ps(src[i], src[N + i], src[2 * N + i], src[3 * N + i], src[4 * N + i], src[5 * N + i],
                              src[6 * N + i], src[7 * N + i]);
}

template <std::size_t N>
KELTO_AVX2 inline void store_group(const F32x8 (&y)[N], float* dst) {
    constexpr std::size_t kFull = N - N % 8;
    for (std::size_t i = 0; i < kFull; i += 8) {
        __m256 r[8];
        #pragma GCC unroll 8
        for (std::size_t l = 0; l < 8; ++l) r[l] = y[i + l].v;
        transpose8(r);
        #pragma GCC unroll 8
        for (std::size_t l = 0; l < 8; ++l) _mm256_storeu_ps(dst + l * N + i, r[l]);
    }
    if constexpr (N <= 5) {
        store_small_group<N>(y, dst);
    } else if constexpr (N < 8) {
        // Lengths 6 and 7 by quads, as loaded: the values both quads hold
        // are stored twice with the same bits.
        const __m256 lo[4] = {y[0].v, y[1].v, y[2].v, y[3].v};
        const __m256 hi[4] = {y[N - 4].v, y[N - 3].v, y[N - 2].v, y[N - 1].v};
        store_quads<N>(lo, dst);
        store_quads<N>(hi, dst + N - 4);
    } else if constexpr (kFull < N)
        for (std::size_t i = kFull; i < N; ++i) {
        alignas(32) float t[8];
        _mm256_store_ps(t, y[i].v);
        #pragma GCC unroll 8
        for (std::size_t l = 0; l < 8; ++l) dst[l * N + i] = t[l];
    }
}

// A copy of one block, value by value. The barrier after each value keeps
// the compiler from merging the loads or the stores into wider ones: a wide
// load over values that a previous call has just stored one by one cannot
// take them from the store buffer and waits for those stores to drain, and
// values packed into a wide register only to be stored cost shuffles (a
// single short block then costs half again its arithmetic).
template <class T, std::size_t N>
KELTO_AVX2 inline void copy_values(const T* in, T (&x)[N]) {
    #pragma GCC unroll 64
    for (std::size_t i = 0; i < N; ++i) {
        x[i] = in[i];
        asm volatile("" ::: "memory");
    }
}

// One block's values read into registers one by one for a kernel over the
// scalar type: the empty asm makes each value opaque, so the optimiser can
// neither merge the reads into wide loads (which would wait for the previous
// call's single-value stores to drain) nor rebuild them as a vector.
template <class T, std::size_t N>
KELTO_AVX2 inline void read_values(const T* in, T (&x)[N]) {
    #pragma GCC unroll 64
    for (std::size_t i = 0; i < N; ++i) {
        T v = in[i];
        asm("" : "+x"(v));
        x[i] = v;
    }
}

// The six operations over a walk `Self::run(in, out, blocks)`; `in` may equal
// `out`. Scratch is neither checked nor touched.
template <class T, std::size_t N, class Self>
class AvxButterflyOps : public DctExecutor<T> {
public:
    KELTO_AVX2 Status execute(std::span<T> buffer) const final { return in_place(buffer); }
    KELTO_AVX2 Status execute_with_scratch(std::span<T> buffer, std::span<T>) const final { return in_place(buffer); }
    KELTO_AVX2 Status execute_out_of_place(std::span<const T> input, std::span<T> output) const final {
        return out_of_place(input, output);
    }
    KELTO_AVX2 Status execute_out_of_place_with_scratch(std::span<const T> input, std::span<T> output,
                                                        std::span<T>) const final {
        return out_of_place(input, output);
    }
    std::uint64_t length() const final { return N; }
    std::uint64_t scratch_length() const final { return 0; }

private:
    KELTO_AVX2 Status in_place(std::span<T> buffer) const {
        if (auto ok = check_in_place(buffer.size(), N, 0, 0); !ok) return ok;
        return walk(buffer.data(), buffer.data(), buffer.size() / N);
    }
    KELTO_AVX2 Status out_of_place(std::span<const T> input, std::span<T> output) const {
        if (auto ok = check_out_of_place(input.size(), output.size(), N, 0, 0); !ok) return ok;
        return walk(input.data(), output.data(), input.size() / N);
    }
    // A walk either cannot fail (void) or passes on the first error of the
    // inner executors it calls (Status).
    KELTO_AVX2 Status walk(const T* in, T* out, std::size_t blocks) const {
        if (blocks == 0) return {};
        const Self& self = static_cast<const Self&>(*this);
        if constexpr (std::is_same_v<decltype(self.run(in, out, blocks)), Status>) {
            return self.run(in, out, blocks);
        } else {
            self.run(in, out, blocks);
            return {};
        }
    }
};

// The full groups of L blocks at in (L blocks per step, block g of the group
// in lane g) through a kernel over the lane type; in and out are left at the
// first block that does not fill a group. The kernel is copied to the stack
// so its constants are not reloaded through `this` in every step.
template <class T, std::size_t N, class Kernel>
KELTO_AVX2 inline void run_groups(const Kernel& kernel, const T*& in, T*& out, std::size_t blocks) {
    using V = typename AvxLanes<T>::Vec;
    constexpr std::size_t L = AvxLanes<T>::kCount;
    if (blocks < L) return;
    const Kernel k = kernel;
    for (std::size_t g = blocks / L; g != 0; --g, in += L * N, out += L * N) {
        V x[N];
        V y[N];
        load_group<N>(in, x);
        k(x, y);
        store_group<N>(y, out);
    }
}

template <class T, std::size_t N, class Kernel>
class AvxButterfly : public AvxButterflyOps<T, N, AvxButterfly<T, N, Kernel>> {
public:
    explicit AvxButterfly(const Kernel& k) : k_(k) {}
    const Kernel& kernel() const { return k_; }

    KELTO_AVX2 void run(const T* in, T* out, std::size_t blocks) const {
        run_groups<T, N>(k_, in, out, blocks);
        // The rest one block at a time: a copy of the input (out may equal
        // in), the outputs written straight to the block. From length 16 the
        // optimiser merges a kernel's reads of that copy into wide loads that
        // wait for the copy's stores, so the values go to registers instead.
        for (std::size_t r = blocks % AvxLanes<T>::kCount; r != 0; --r, in += N, out += N) {
            T x[N];
            if constexpr (N >= 16)
                read_values(in, x);
            else
                copy_values(in, x);
            k_(x, *reinterpret_cast<T(*)[N]>(out));
        }
    }

private:
    Kernel k_;
};

template <class T, std::size_t N, class Kernel, bool kCopyBlock = true>
class AvxBlockButterfly
    : public AvxButterflyOps<T, N, AvxBlockButterfly<T, N, Kernel, kCopyBlock>> {
public:
    explicit AvxBlockButterfly(const Kernel& k) : k_(k) {}
    const Kernel& kernel() const { return k_; }

    KELTO_AVX2 void run(const T* in, T* out, std::size_t blocks) const {
        for (; blocks != 0; --blocks, in += N, out += N) {
            if constexpr (kCopyBlock) {
                // A copy of the block, for kernels that write outputs before
                // reading all inputs.
                T x[N];
                copy_values(in, x);
                k_(x, out);
            } else {
                k_(in, out);
            }
        }
    }

private:
    Kernel k_;
};

// Both walks in one executor: full groups of L blocks through a kernel over
// the lane type (block g of the group in lane g, as in `AvxButterfly`), the
// blocks that do not fill a group one at a time through a kernel that spreads
// one block over the lanes (as in `AvxBlockButterfly`). The two kernels must
// run the same IEEE operations on every value, so a block's bits do not
// depend on which walk took it; the tests compare batches with single calls.
template <class T, std::size_t N, class GroupKernel, class BlockKernel, bool kCopyBlock = true>
class AvxGroupedBlockButterfly
    : public AvxButterflyOps<T, N, AvxGroupedBlockButterfly<T, N, GroupKernel, BlockKernel, kCopyBlock>> {
public:
    AvxGroupedBlockButterfly(const GroupKernel& g, const BlockKernel& b) : group_(g), block_(b) {}
    const BlockKernel& kernel() const { return block_; }

    KELTO_AVX2 void run(const T* in, T* out, std::size_t blocks) const {
        run_groups<T, N>(group_, in, out, blocks);
        for (std::size_t r = blocks % AvxLanes<T>::kCount; r != 0; --r, in += N, out += N) {
            if constexpr (kCopyBlock) {
                T x[N];
                copy_values(in, x);
                block_(x, out);
            } else {
                block_(in, out);
            }
        }
    }

private:
    GroupKernel group_;
    BlockKernel block_;
};

}  // namespace
}  // namespace kelto
