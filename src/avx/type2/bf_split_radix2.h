// The split-radix DCT-II butterflies of lengths 32 to 512, written once over
// the sample type and instantiated by bf_split_radix2d.cpp (f64) and
// bf_split_radix2f.cpp (f32).
//
// One split-radix step of length L (h = L/2, q = L/4, θn = π(2n+1)/(2L)):
// e[n] = u[n] + u[L-1-n], d[n] = u[n] - u[L-1-n]; c[n] = cos θn d[n] +
// sin θn d[h-1-n] and s[n] = cos θn d[h-1-n] - sin θn d[n], each the sine
// product then one fused step; t[n] = (-1)^n s[n]; E, P, Q the DCT-II of e
// (length h), c and t (length q); y[2k] = E[k], y[1] = P[0],
// y[4i-1] = P[i] - Q[q-i], y[4i+1] = P[i] + Q[q-i], y[L-1] = -Q[0].
// The 2-point transform scales its difference by the rounded sqrt(1/2).
//
// 32 and 64 are one straight-line computation per block, or per group of
// blocks one per lane; 128, 256 and 512 do one step and hand the half and
// the two quarters to the cached executors of N/2 and N/4.
//
// Internal linkage throughout: include only from AVX units.
#pragma once

#include <immintrin.h>

#include <array>
#include <cstddef>
#include <cstring>
#include <string>
#include <type_traits>

#include "avx/avx_twiddles.h"
#include "avx/lane_memory.h"
#include "avx/lanes.h"
#include "avx/target.h"
#include "avx/type2/butterfly_frame.h"
#include "executor.h"

namespace kelto {
namespace {

template <class T>
constexpr T kSqrtHalf = std::is_same_v<T, float> ? T(0.70710677f) : T(0.7071067811865476);

// The fold and the rotations of one step; t already alternated. Values of
// the lane type V (one block as T, or a group of blocks one per lane),
// constants of type T, here and in the small transforms below.
template <class T, std::size_t L, class V>
KELTO_AVX2 inline void split_step(const V* u, V* e, V* c, V* t, const T* cs, const T* sn) {
    constexpr std::size_t h = L / 2, q = L / 4;
    V d[h];
    for (std::size_t n = 0; n < h; ++n) {
        e[n] = u[n] + u[L - 1 - n];
        d[n] = u[n] - u[L - 1 - n];
    }
    for (std::size_t n = 0; n < q; ++n) {
        c[n] = fmadd(V(cs[n]), d[n], V(sn[n]) * d[h - 1 - n]);
        const V s = fmadd(V(cs[n]), d[h - 1 - n], -(V(sn[n]) * d[n]));
        t[n] = n % 2 == 0 ? s : -s;
    }
}

// The sign flip of the odd lanes (loads, stores and the reversal are those of
// avx/lane_memory.h).
KELTO_AVX2 inline F64x4 negate_odd_lanes(F64x4 v) { return _mm256_xor_pd(v.v, _mm256_setr_pd(0.0, -0.0, 0.0, -0.0)); }
KELTO_AVX2 inline F32x8 negate_odd_lanes(F32x8 v) {
    return _mm256_xor_ps(v.v, _mm256_setr_ps(0.0f, -0.0f, 0.0f, -0.0f, 0.0f, -0.0f, 0.0f, -0.0f));
}

// One split-radix step of length LEN on vectors of L consecutive indices
// (LEN/4 a multiple of L): the same operations as `split_step`, lane by
// lane. e[n] for n < LEN/2; c[j] for j < LEN/4; the alternated t[j] at
// t[j] (Mirrored = false) or at t_base[LEN/4 - 1 - j] (Mirrored = true).
template <class T, std::size_t LEN, bool Mirrored>
KELTO_AVX2 inline void split_step_vec(const T* u, T* e, T* c, T* t, const AvxStore<T>* table) {
    using V = typename AvxLanes<T>::Vec;
    constexpr std::size_t L = AvxLanes<T>::kCount, h = LEN / 2, q = LEN / 4;
    static_assert(q % L == 0);
    for (std::size_t g = 0; g < q / L; ++g) {
        const std::size_t j = L * g;
        const V a = loadu(u + j);                          // u[j]
        const V b = reversed(loadu(u + LEN - L - j));      // u[LEN-1-j]
        const V hi = loadu(u + h + j);                     // u[h+j]
        const V lo = reversed(loadu(u + h - L - j));       // u[h-1-j]
        storeu(e + j, a + b);
        storeu(e + h - L - j, reversed(lo + hi));
        const V dj = a - b;
        const V dm = lo - hi;
        const V cs = load_entry(table[2 * g]);
        const V sn = load_entry(table[2 * g + 1]);
        storeu(c + j, fmadd(cs, dj, sn * dm));
        const V s = negate_odd_lanes(fmadd(cs, dm, -(sn * dj)));
        if constexpr (Mirrored)
            storeu(t + q - L - j, reversed(s));
        else
            storeu(t + j, s);
    }
}

template <class V, std::size_t L>
KELTO_AVX2 inline void recombine(const V* e, const V* p, const V* qv, V* y) {
    constexpr std::size_t h = L / 2, q = L / 4;
    for (std::size_t k = 0; k < h; ++k) y[2 * k] = e[k];
    y[1] = p[0];
    for (std::size_t i = 1; i < q; ++i) {
        y[4 * i - 1] = p[i] - qv[q - i];
        y[4 * i + 1] = p[i] + qv[q - i];
    }
    y[L - 1] = -qv[0];
}

template <class T, class V>
KELTO_AVX2 inline void dct2_2(const V* u, V* y) {
    y[0] = u[0] + u[1];
    y[1] = (u[0] - u[1]) * V(kSqrtHalf<T>);
}

// k: one (cos, sin) pair.
template <class T, class V>
KELTO_AVX2 inline void dct2_4(const V* u, V* y, const T* k) {
    V e[2], c[1], t[1], E[2];
    split_step<T, 4>(u, e, c, t, k, k + 1);
    dct2_2<T>(e, E);
    recombine<V, 4>(E, c, t, y);
}

// k: the pairs of π/8, π/16, 3π/16.
template <class T, class V>
KELTO_AVX2 inline void dct2_8(const V* u, V* y, const T* k) {
    V e[4], c[2], t[2], E[4], P[2], Q[2];
    const T cs[2] = {k[2], k[4]};
    const T sn[2] = {k[3], k[5]};
    split_step<T, 8>(u, e, c, t, cs, sn);
    dct2_4(e, E, k);
    dct2_2<T>(c, P);
    dct2_2<T>(t, Q);
    recombine<V, 8>(E, P, Q, y);
}

// k: the pairs of π/8, π/16, 3π/16, π/8, π/32, 3π/32, 5π/32, 7π/32.
template <class T, class V>
KELTO_AVX2 inline void dct2_16(const V* u, V* y, const T* k) {
    V e[8], c[4], t[4], E[8], P[4], Q[4];
    const T cs[4] = {k[8], k[10], k[12], k[14]};
    const T sn[4] = {k[9], k[11], k[13], k[15]};
    split_step<T, 16>(u, e, c, t, cs, sn);
    dct2_8(e, E, k);
    dct2_4(c, P, k);
    dct2_4(t, Q, k + 6);
    recombine<V, 16>(E, P, Q, y);
}

template <class T>
constexpr std::size_t kRegs32 = std::is_same_v<T, float> ? 2 : 4;
template <class T>
constexpr std::size_t kRegs64 = std::is_same_v<T, float> ? 4 : 8;

// The state of the 32: the DCT-II 16 set, the rotations of the 32-point
// step, the DCT-II 8 set.
template <class T>
struct Split32 {
    std::array<T, 16> half;
    std::array<AvxStore<T>, kRegs32<T>> split;
    std::array<T, 6> quarter;

    KELTO_AVX2 void operator()(const T* x, T* y) const {
        T e[16], c[8], t[8], E[16], P[8], Q[8];
        split_step_vec<T, 32, false>(x, e, c, t, split.data());
        dct2_16(e, E, half.data());
        dct2_8(c, P, quarter.data());
        dct2_8(t, Q, quarter.data());
        recombine<T, 32>(E, P, Q, y);
    }
};

template <class T>
struct Kernel32 {
    Split32<T> s;
    KELTO_AVX2 void operator()(const T* x, T* y) const { s(x, y); }
};

// The 64: its own rotations and DCT-II 16 set, and a whole 32 state for
// the half.
template <class T>
struct Kernel64 {
    std::array<AvxStore<T>, kRegs64<T>> split;
    std::array<T, 16> quarter;
    Split32<T> half;

    KELTO_AVX2 void operator()(const T* x, T* y) const {
        T e[32], c[16], t[16], E[32], P[16], Q[16];
        split_step_vec<T, 64, false>(x, e, c, t, split.data());
        half(e, E);
        dct2_16(c, P, quarter.data());
        dct2_16(t, Q, quarter.data());
        recombine<T, 64>(E, P, Q, y);
    }
};

// The rotations of a split table, index by index: cs[j], sn[j] for j < Q.
template <class T, std::size_t Q, std::size_t Regs>
void unpack_rotations(const std::array<AvxStore<T>, Regs>& table, std::array<T, Q>& cs, std::array<T, Q>& sn) {
    constexpr std::size_t L = AvxLanes<T>::kCount;
    static_assert(Regs * L == 2 * Q);
    for (std::size_t j = 0; j < Q; ++j) {
        T lanes[L];
        std::memcpy(lanes, &table[2 * (j / L)], sizeof lanes);
        cs[j] = lanes[j % L];
        std::memcpy(lanes, &table[2 * (j / L) + 1], sizeof lanes);
        sn[j] = lanes[j % L];
    }
}

// The 32 and 64 over groups of blocks, block g in lane g: the operations of
// `Split32` and `Kernel64` on every value (the vector step there only moves
// indices into lanes), so a block gets the same bits on either path.
template <class T>
struct GroupSplit32 {
    std::array<T, 16> half;
    std::array<T, 8> cs, sn;
    std::array<T, 6> quarter;

    explicit GroupSplit32(const Split32<T>& k) : half(k.half), quarter(k.quarter) {
        unpack_rotations<T>(k.split, cs, sn);
    }

    template <class V>
    KELTO_AVX2 void operator()(const V* x, V* y) const {
        V e[16], c[8], t[8], E[16], P[8], Q[8];
        split_step<T, 32>(x, e, c, t, cs.data(), sn.data());
        dct2_16(e, E, half.data());
        dct2_8(c, P, quarter.data());
        dct2_8(t, Q, quarter.data());
        recombine<V, 32>(E, P, Q, y);
    }
};

template <class T>
struct GroupKernel32 {
    GroupSplit32<T> s;
    explicit GroupKernel32(const Kernel32<T>& k) : s(k.s) {}
    template <class V>
    KELTO_AVX2 void operator()(const V (&x)[32], V (&y)[32]) const {
        s(x, y);
    }
};

template <class T>
struct GroupKernel64 {
    std::array<T, 16> cs, sn;
    std::array<T, 16> quarter;
    GroupSplit32<T> half;

    explicit GroupKernel64(const Kernel64<T>& k) : quarter(k.quarter), half(k.half) {
        unpack_rotations<T>(k.split, cs, sn);
    }

    template <class V>
    KELTO_AVX2 void operator()(const V (&x)[64], V (&y)[64]) const {
        V e[32], c[16], t[16], E[32], P[16], Q[16];
        split_step<T, 64>(x, e, c, t, cs.data(), sn.data());
        half(e, E);
        dct2_16(c, P, quarter.data());
        dct2_16(t, Q, quarter.data());
        recombine<V, 64>(E, P, Q, y);
    }
};

// 128, 256, 512: one step over the cached N/2 and N/4 executors, called
// with `execute` on work buffers of this call's stack.
template <class T, std::size_t N>
class SplitRadixComposite : public AvxButterflyOps<T, N, SplitRadixComposite<T, N>> {
public:
    static constexpr std::size_t kRegs = N / (2 * AvxLanes<T>::kCount);
    using Table = std::array<AvxStore<T>, kRegs>;

    SplitRadixComposite(const Table& table, ExecutorHandle<T> half, ExecutorHandle<T> quarter)
        : table_(table), half_(std::move(half)), quarter_(std::move(quarter)) {}

    std::string describe() const override { return describe_with(*this, half_, quarter_); }

    KELTO_AVX2 Status run(const T* in, T* out, std::size_t blocks) const {
        constexpr std::size_t h = N / 2, q = N / 4;
        for (; blocks != 0; --blocks, in += N, out += N) {
            T hb[h];
            T qb[h];
            // Even part at q[j], the alternated odd part mirrored at q[h-1-j].
            split_step_vec<T, N, true>(in, hb, qb, qb + q, table_.data());
            if (auto ok = half_->execute(std::span<T>(hb, h)); !ok) return ok;
            if (auto ok = quarter_->execute(std::span<T>(qb, h)); !ok) return ok;
            const T* E = qb;
            const T* O = qb + q;
            out[0] = hb[0];
            out[1] = E[0];
            out[2] = hb[1];
            for (std::size_t i = 1; i < q; ++i) {
                const T o = i % 2 == 1 ? O[q - i] : -O[q - i];
                out[4 * i - 1] = E[i] + o;
                out[4 * i] = hb[2 * i];
                out[4 * i + 1] = E[i] - o;
                out[4 * i + 2] = hb[2 * i + 1];
            }
            out[N - 1] = -O[0];
        }
        return {};
    }

private:
    Table table_;
    ExecutorHandle<T> half_;
    ExecutorHandle<T> quarter_;
};

}  // namespace
}  // namespace kelto
