// The DCT-II butterflies 81 and 243, written once over the sample type:
// the 81 is one radix-3 step over three DCT-II of 27; the 243 one step of
// odd radix p over p DCT-II of m = 243/p (p = 9 over the 27 in f64, p = 3
// over the 81 in f32). Instantiated by type2/bf_radix9d.cpp (f64) and
// dct2_bf_radix3.cpp (f32). Both call their cached inner executor with
// `execute` on work buffers of this call's stack and pass its first error on.
//
// The fold and the twiddle rotations run over the lanes, L consecutive
// indices per vector, straight from the 32-byte-aligned tables. A lone block
// gives each of its sequences to the inner executor in a call of its own.
// Full groups of L blocks (4 in f64, 8 in f32) give each sequence of all L
// blocks to the inner executor in one call, so it can run them one per lane;
// the inner executor gives a block the same bits either way, and every other
// operation is the same per value, so a block's result does not depend on
// the path that took it. An inner error then leaves the whole group unwritten.
//
// Every full-width access stays inside the block, the caller's buffers and
// this call's work buffers: partial vectors are loaded and stored masked.
//
// Internal linkage throughout: include only from AVX units.
#pragma once

#include <immintrin.h>

#include <array>
#include <cstddef>
#include <span>
#include <string>
#include <type_traits>
#include <utility>

#include "avx/avx_twiddles.h"
#include "avx/lane_memory.h"
#include "avx/lanes.h"
#include "avx/target.h"
#include "avx/type2/butterfly_frame.h"
#include "executor.h"

namespace kelto {
namespace {

// p[2], p[1], p[0] in lanes 0 .. 2, zeros above; nothing past p + 3 is read.
KELTO_AVX2 inline F64x4 first3_reversed(const double* p) {
    return _mm256_permute4x64_pd(load_first(p, 3).v, _MM_SHUFFLE(3, 0, 1, 2));
}
KELTO_AVX2 inline F32x8 first3_reversed(const float* p) {
    return _mm256_permutevar8x32_ps(load_first(p, 3).v, _mm256_setr_epi32(2, 1, 0, 3, 4, 5, 6, 7));
}

template <class T>
constexpr std::size_t kRegs81 = std::is_same_v<T, float> ? 16 : 28;

// The fold of one k-vector of the 81: a = x[k], b = x[53 - k], c = x[54 + k]
// lane by lane, T0 .. T3 the table's four registers of that group.
template <class T, class V>
KELTO_AVX2 inline void radix3_fold_values(V a, V b, V c, const AvxStore<T>* t, V& u0, V& u1, V& u2) {
    const V s = b + c;
    const V d = b - c;
    const V e = fmadd(V(T(2)), a, -s);
    u0 = a + s;
    u1 = fmadd(load_entry(t[0]), e, load_entry(t[1]) * d);
    u2 = fmadd(load_entry(t[2]), e, load_entry(t[3]) * d);
}

// One block of 81 folded into the three sequences of 27 at u0, u1, u2. The
// last group holds k = 24, 25, 26 only: its inputs are loaded and its three
// values stored through masks.
template <class T>
KELTO_AVX2 inline void radix3_fold81(const T* x, T* u0, T* u1, T* u2, const AvxStore<T>* tw) {
    using V = typename AvxLanes<T>::Vec;
    constexpr std::size_t L = AvxLanes<T>::kCount, G = 24 / L;
    V v0, v1, v2;
    for (std::size_t g = 0; g < G; ++g) {
        const std::size_t k = L * g;
        radix3_fold_values<T>(loadu(x + k), reversed(loadu(x + 54 - L - k)), loadu(x + 54 + k), tw + 4 * g, v0, v1,
                              v2);
        storeu(u0 + k, v0);
        storeu(u1 + k, v1);
        storeu(u2 + k, v2);
    }
    radix3_fold_values<T>(load_first(x + 24, 3), first3_reversed(x + 27), load_first(x + 78, 3), tw + 4 * G, v0, v1,
                          v2);
    store_first(u0 + 24, 3, v0);
    store_first(u1 + 24, 3, v1);
    store_first(u2 + 24, 3, v2);
}

// The two running subtractions over the transforms V0, V1, V2, one block
// (V = T) or a group of blocks one per lane.
template <class T, class V>
KELTO_AVX2 inline void radix3_recombine81(const V* v0, const V* v1, const V* v2, V* y) {
    y[0] = v0[0];
    y[1] = V(T(0.5)) * v1[0];
    y[2] = V(T(0.5)) * v2[0];
    for (std::size_t j = 1; j < 27; ++j) {
        y[3 * j] = v0[j];
        y[3 * j + 1] = v1[j] - y[3 * j - 1];
        y[3 * j + 2] = v2[j] - y[3 * j - 2];
    }
}

template <class T>
class Radix3Composite81 : public AvxButterflyOps<T, 81, Radix3Composite81<T>> {
public:
    using Table = std::array<AvxStore<T>, kRegs81<T>>;

    Radix3Composite81(const Table& twiddles, ExecutorHandle<T> dct27)
        : twiddles_(twiddles), dct27_(std::move(dct27)) {}

    std::string describe() const override { return describe_with(*this, dct27_); }

    KELTO_AVX2 Status run(const T* in, T* out, std::size_t blocks) const {
        using V = typename AvxLanes<T>::Vec;
        constexpr std::size_t L = AvxLanes<T>::kCount;
        const AvxStore<T>* tw = twiddles_.data();
        for (; blocks >= L; blocks -= L, in += L * 81, out += L * 81) {
            // Sequence i of block b at u[i][27 b].
            T u[3][L * 27];
            for (std::size_t b = 0; b < L; ++b)
                radix3_fold81(in + 81 * b, u[0] + 27 * b, u[1] + 27 * b, u[2] + 27 * b, tw);
            for (T* s : {u[0], u[1], u[2]})
                if (auto ok = dct27_->execute(std::span<T>(s, L * 27)); !ok) return ok;
            V v0[27], v1[27], v2[27], y[81];
            load_group<27>(u[0], v0);
            load_group<27>(u[1], v1);
            load_group<27>(u[2], v2);
            radix3_recombine81<T>(v0, v1, v2, y);
            store_group<81>(y, out);
        }
        for (; blocks != 0; --blocks, in += 81, out += 81) {
            T u[3][27];
            radix3_fold81(in, u[0], u[1], u[2], tw);
            for (T* s : {u[0], u[1], u[2]})
                if (auto ok = dct27_->execute(std::span<T>(s, 27)); !ok) return ok;
            radix3_recombine81<T>(u[0], u[1], u[2], out);
        }
        return {};
    }

private:
    Table twiddles_;
    ExecutorHandle<T> dct27_;
};

// A coefficient of the radix-p step: 0 leaves the term out, 1 adds it
// without a product, anything else multiplies.
enum class Coef { Zero, One, Value };
struct Weight {
    Coef kind;
    double d;
    float f;
};

// acc + c v, the coefficient's kind fixed when compiling.
template <Weight c, class T, class V>
KELTO_AVX2 inline V add_weighted(V acc, V v) {
    if constexpr (c.kind == Coef::Zero) return acc;
    else if constexpr (c.kind == Coef::One) return acc + v;
    else return acc + V(std::is_same_v<T, float> ? T(c.f) : T(c.d)) * v;
}

// Z + sum over q of E[w][q] v[q], left to right.
template <class C, std::size_t W, class T, class V, std::size_t... Q>
KELTO_AVX2 inline V e_sum(V z, const V* v, std::index_sequence<Q...>) {
    ((z = add_weighted<C::kE[W][Q], T>(z, v[Q])), ...);
    return z;
}

// sum over q of F[w][q] v[q], left to right; the first coefficient of every
// row is a plain value.
template <class C, std::size_t W, class T, class V, std::size_t Q0, std::size_t... Q>
KELTO_AVX2 inline V f_sum(const V* v, std::index_sequence<Q0, Q...>) {
    static_assert(C::kF[W][Q0].kind == Coef::Value);
    constexpr Weight c = C::kF[W][Q0];
    V acc = V(std::is_same_v<T, float> ? T(c.f) : T(c.d)) * v[Q0];
    ((acc = add_weighted<C::kF[W][Q], T>(acc, v[Q])), ...);
    return acc;
}

// p = 2H + 1, m = 243/p. C::kE[w][q] = cos(2 pi w s_q / p) for w = 0..H,
// C::kF[w][q] = sin(pi (2w - 1) s_q / p) for w = 1..H (row 0 unused),
// s_q = H - q.
template <class T, std::size_t H, std::size_t Regs, class C>
class RadixPComposite243 : public AvxButterflyOps<T, 243, RadixPComposite243<T, H, Regs, C>> {
public:
    static constexpr std::size_t P = 2 * H + 1, M = 243 / P;
    using Table = std::array<AvxStore<T>, Regs>;

    RadixPComposite243(const Table& tan, const Table& cos, ExecutorHandle<T> inner)
        : tan_(tan), cos_(cos), inner_(std::move(inner)) {}

    std::string describe() const override { return describe_with(*this, inner_); }

    KELTO_AVX2 Status run(const T* in, T* out, std::size_t blocks) const {
        constexpr std::size_t L = AvxLanes<T>::kCount;
        for (; blocks >= L; blocks -= L, in += L * 243, out += L * 243) {
            // Sequence s (Z, then S_q and D_q interleaved: the order of the
            // inner calls) of block b at w[s][M b].
            T w[P][L * M];
            for (std::size_t b = 0; b < L; ++b) regroup(in + 243 * b, &w[0][0] + M * b, L * M);
            for (auto& s : w)
                if (auto ok = inner_->execute(std::span<T>(s, L * M)); !ok) return ok;
            for (std::size_t b = 0; b < L; ++b) recombine(&w[0][0] + M * b, L * M, out + 243 * b);
        }
        for (; blocks != 0; --blocks, in += 243, out += 243) {
            T w[P][M];
            regroup(in, &w[0][0], M);
            for (auto& s : w)
                if (auto ok = inner_->execute(std::span<T>(s, M)); !ok) return ok;
            recombine(&w[0][0], M, out);
        }
        return {};
    }

private:
    // Step 1: the block's p-groups into Z, S_q, D_q at seq + stride s. Whole
    // runs of groups go through the lanes (`regroup_lanes`), the groups after
    // them one at a time.
    KELTO_AVX2 static void regroup(const T* x, T* seq, std::size_t stride) {
        const std::size_t done = regroup_lanes(x, seq, stride);
        for (std::size_t i = done; i < M; ++i) {
            const T* g = x + P * i;
            seq[i] = g[H];
            #pragma GCC unroll 8
            for (std::size_t q = 0; q < H; ++q) {
                seq[(1 + 2 * q) * stride + i] = g[q] + g[P - 1 - q];
                const T d = g[q] - g[P - 1 - q];
                seq[(2 + 2 * q) * stride + i] = i % 2 == 0 ? d : -d;
            }
        }
    }

    // Groups i = 0 .. 4n-1 of nine values (f64), four per step: a 4 x 4
    // transpose of each half of four groups gives columns 0 .. 7, column 8
    // is gathered. Group i in lane i % 4, so odd i sit in lanes 1 and 3.
    // Returns the number of groups done.
    KELTO_AVX2 static std::size_t regroup_lanes(const double* x, double* seq, std::size_t stride)
        requires(P == 9)
    {
        const __m256d odd = _mm256_setr_pd(0.0, -0.0, 0.0, -0.0);
        constexpr std::size_t runs = M / 4;
        for (std::size_t r = 0; r < runs; ++r) {
            const double* g = x + 36 * r;
            __m256d c[9];
            c[0] = _mm256_loadu_pd(g);
            c[1] = _mm256_loadu_pd(g + 9);
            c[2] = _mm256_loadu_pd(g + 18);
            c[3] = _mm256_loadu_pd(g + 27);
            transpose4(c[0], c[1], c[2], c[3]);
            c[4] = _mm256_loadu_pd(g + 4);
            c[5] = _mm256_loadu_pd(g + 13);
            c[6] = _mm256_loadu_pd(g + 22);
            c[7] = _mm256_loadu_pd(g + 31);
            transpose4(c[4], c[5], c[6], c[7]);
            c[8] = _mm256_setr_pd(g[8], g[17], g[26], g[35]);
            double* at = seq + 4 * r;
            _mm256_storeu_pd(at, c[4]);
            #pragma GCC unroll 4
            for (std::size_t q = 0; q < 4; ++q) {
                _mm256_storeu_pd(at + (1 + 2 * q) * stride, _mm256_add_pd(c[q], c[8 - q]));
                _mm256_storeu_pd(at + (2 + 2 * q) * stride, _mm256_xor_pd(_mm256_sub_pd(c[q], c[8 - q]), odd));
            }
        }
        return 4 * runs;
    }

    // Groups i = 0 .. 8n-1 of three values (f32), eight per step: three
    // loads of 24 values, each column picked by blends and one lane
    // permutation. Group i in lane i % 8.
    KELTO_AVX2 static std::size_t regroup_lanes(const float* x, float* seq, std::size_t stride)
        requires(P == 3)
    {
        const __m256 odd = _mm256_setr_ps(0.0f, -0.0f, 0.0f, -0.0f, 0.0f, -0.0f, 0.0f, -0.0f);
        const __m256i p0 = _mm256_setr_epi32(0, 3, 6, 1, 4, 7, 2, 5);
        const __m256i p1 = _mm256_setr_epi32(1, 4, 7, 2, 5, 0, 3, 6);
        const __m256i p2 = _mm256_setr_epi32(2, 5, 0, 3, 6, 1, 4, 7);
        constexpr std::size_t runs = M / 8;
        for (std::size_t r = 0; r < runs; ++r) {
            const float* g = x + 24 * r;
            const __m256 v0 = _mm256_loadu_ps(g), v1 = _mm256_loadu_ps(g + 8), v2 = _mm256_loadu_ps(g + 16);
            // Column c takes lane l of v0 where l = c, of v1 where l = c + 1,
            // of v2 where l = c + 2 (mod 3).
            const __m256 c0 = _mm256_permutevar8x32_ps(_mm256_blend_ps(_mm256_blend_ps(v0, v1, 0x92), v2, 0x24), p0);
            const __m256 c1 = _mm256_permutevar8x32_ps(_mm256_blend_ps(_mm256_blend_ps(v0, v1, 0x24), v2, 0x49), p1);
            const __m256 c2 = _mm256_permutevar8x32_ps(_mm256_blend_ps(_mm256_blend_ps(v0, v1, 0x49), v2, 0x92), p2);
            float* at = seq + 8 * r;
            _mm256_storeu_ps(at, c1);
            _mm256_storeu_ps(at + stride, _mm256_add_ps(c0, c2));
            _mm256_storeu_ps(at + 2 * stride, _mm256_xor_ps(_mm256_sub_ps(c0, c2), odd));
        }
        return 8 * runs;
    }

    // Steps 3 and 4 over the transformed sequences at seq + stride s. The
    // helpers are inlined whole, so the small arrays stay in registers.
    [[gnu::flatten]] KELTO_AVX2 void recombine(const T* seq, std::size_t stride, T* y) const {
        using V = typename AvxLanes<T>::Vec;
        constexpr std::size_t L = AvxLanes<T>::kCount, G = (M - 1) / L, R = (M - 1) % L;
        constexpr auto Qs = std::make_index_sequence<H>();
        const T* Z = seq;
        const T* S[H];
        const T* D[H];
        for (std::size_t q = 0; q < H; ++q) {
            S[q] = seq + (1 + 2 * q) * stride;
            D[q] = seq + (2 + 2 * q) * stride;
        }

        // Step 3: the outputs at the multiples of m.
        T s0[H], d0[H];
        for (std::size_t q = 0; q < H; ++q) {
            s0[q] = S[q][0];
            d0[q] = D[q][0];
        }
        outputs_at_multiples(Z[0], s0, d0, y, std::make_index_sequence<H + 1>());

        // Step 4: the rest, L values of j at a time.
        for (std::size_t g = 0; g < G; ++g) {
            const std::size_t j = L * g + 1;
            V s[H], d[H];
            for (std::size_t q = 0; q < H; ++q) {
                s[q] = loadu(S[q] + j);
                d[q] = reversed(loadu(D[q] + M - j - (L - 1)));
            }
            V lo[H + 1], hi[H + 1];
            outputs_at_j(loadu(Z + j), s, d, g, lo, hi, Qs);
            storeu(y + j, hi[0]);
            for (std::size_t w = 1; w <= H; ++w) {
                storeu(y + 2 * w * M - j - (L - 1), reversed(lo[w]));
                storeu(y + 2 * w * M + j, hi[w]);
            }
        }
        if constexpr (R != 0) {
            // j = G L + 1 .. M - 1 in the first R lanes, zeros above.
            constexpr std::size_t j = L * G + 1;
            alignas(32) T zs[L] = {}, ss[H][L] = {}, ds[H][L] = {};
            for (std::size_t l = 0; l < R; ++l) {
                zs[l] = Z[j + l];
                for (std::size_t q = 0; q < H; ++q) {
                    ss[q][l] = S[q][j + l];
                    ds[q][l] = D[q][M - j - l];
                }
            }
            V s[H], d[H];
            for (std::size_t q = 0; q < H; ++q) {
                s[q] = loadu(ss[q]);
                d[q] = loadu(ds[q]);
            }
            V lo[H + 1], hi[H + 1];
            outputs_at_j(loadu(zs), s, d, G, lo, hi, Qs);
            store_first(y + j, R, hi[0]);
            for (std::size_t w = 1; w <= H; ++w) {
                alignas(32) T t[L];
                storeu(t, lo[w]);
                for (std::size_t l = 0; l < R; ++l) y[2 * w * M - j - l] = t[l];
                store_first(y + 2 * w * M + j, R, hi[w]);
            }
        }
    }

    template <std::size_t... W>
    KELTO_AVX2 static void outputs_at_multiples(T z, const T (&s0)[H], const T (&d0)[H], T* y,
                                                std::index_sequence<W...>) {
        (output_at_multiples<W>(z, s0, d0, y), ...);
    }

    // y[2w m] = (-1)^w (Z + sum e S), then for w >= 1
    // y[(2w - 1) m] = (-1)^(w - 1) sum f D.
    template <std::size_t W>
    KELTO_AVX2 static void output_at_multiples(T z, const T (&s0)[H], const T (&d0)[H], T* y) {
        constexpr auto Qs = std::make_index_sequence<H>();
        const T e = e_sum<C, W, T>(z, s0, Qs);
        y[2 * W * M] = W % 2 == 0 ? e : -e;
        if constexpr (W != 0) {
            const T f = f_sum<C, W, T>(d0, Qs);
            y[(2 * W - 1) * M] = W % 2 == 1 ? f : -f;
        }
    }

    // The rotations of every pair over lane group g, then E_w and F_w and
    // the outputs of every w for the j of the group: hi[w] = y[2w m + j],
    // lo[w] = y[2w m - j] (w >= 1), each one fused multiply-subtract from
    // the one before.
    template <class V, std::size_t... Q>
    KELTO_AVX2 void outputs_at_j(V z, const V (&s)[H], const V (&d)[H], std::size_t g, V (&lo)[H + 1],
                                 V (&hi)[H + 1], std::index_sequence<Q...> qs) const {
        V a[H], r[H];
        (rotate<Q>(s, d, g, a, r), ...);
        hi[0] = e_sum<C, 0, T>(z, a, qs);
        chain(z, a, r, lo, hi, std::make_index_sequence<H + 1>());
    }

    // A_q = cF (S + tF D), G_q = cM (D + tM S) with the forward and the
    // mirror registers of pair q.
    template <std::size_t Q, class V>
    KELTO_AVX2 void rotate(const V (&s)[H], const V (&d)[H], std::size_t g, V (&a)[H], V (&r)[H]) const {
        const std::size_t fwd = 2 * (H * g + Q), mir = fwd + 1;
        a[Q] = load_entry(cos_[fwd]) * fmadd(load_entry(tan_[fwd]), d[Q], s[Q]);
        r[Q] = load_entry(cos_[mir]) * fmadd(load_entry(tan_[mir]), s[Q], d[Q]);
    }

    template <class V, std::size_t... W>
    KELTO_AVX2 static void chain(V z, const V (&a)[H], const V (&r)[H], V (&lo)[H + 1], V (&hi)[H + 1],
                                 std::index_sequence<W...>) {
        (chain_step<W>(z, a, r, lo, hi), ...);
    }

    template <std::size_t W, class V>
    KELTO_AVX2 static void chain_step(V z, const V (&a)[H], const V (&r)[H], V (&lo)[H + 1], V (&hi)[H + 1]) {
        if constexpr (W != 0) {
            constexpr auto Qs = std::make_index_sequence<H>();
            lo[W] = fmadd(V(T(W % 2 == 1 ? 2 : -2)), f_sum<C, W, T>(r, Qs), -hi[W - 1]);
            hi[W] = fmadd(V(T(W % 2 == 0 ? 2 : -2)), e_sum<C, W, T>(z, a, Qs), -lo[W]);
        }
    }

    Table tan_;
    Table cos_;
    ExecutorHandle<T> inner_;
};

}  // namespace
}  // namespace kelto
