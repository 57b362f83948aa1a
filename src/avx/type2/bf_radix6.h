// The radix-6 DCT-II butterflies 36 and 216, written once over the sample
// type and instantiated by bf_radix6d.cpp (f64) and bf_radix6f.cpp (f32).
//
// One radix-6 step of length 6m: the block folds into six segments of m
// values with the rows of the radix-6 table (T0 .. T6 per k), each segment
// takes a DCT-II of length m, and a recurrence recombines them. The 36 does
// its six-point transforms inline, on one block or on a group of blocks one
// per lane; the 216 hands its six segments of 36 to the cached length-36
// executor in one call.
//
// Every access stays inside the block, the caller's buffers and this
// call's work buffer: a run of a segment is read value by value, never as a
// full-width load past the block's end.
//
// Internal linkage throughout: include only from AVX units.
#pragma once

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
constexpr T kHalfSqrt = std::is_same_v<T, float> ? T(0.70710677f) : T(0.7071067811865476);

// The seven rows of the radix-6 table, unpacked per k.
template <class T, std::size_t M, std::size_t Regs>
struct Radix6Rows {
    T row[7][M];
    explicit Radix6Rows(const std::array<AvxStore<T>, Regs>& table) {
        constexpr std::size_t L = AvxLanes<T>::kCount;
        static_assert(Regs == 7 * ((M + L - 1) / L));
        for (std::size_t k = 0; k < M; ++k)
            for (std::size_t r = 0; r < 7; ++r) {
                T lanes[L];
                std::memcpy(lanes, &table[7 * (k / L) + r], sizeof lanes);
                row[r][k] = lanes[k % L];
            }
    }
};

// The split's operations on one k (V = T) or on L consecutive k (V the lane
// type): the six samples a0 .. a5 at k, the seven table rows t at k, the six
// segment values s.
template <class T, class V>
KELTO_AVX2 inline void radix6_split_values(const V (&a)[6], const V (&t)[7], V (&s)[6]) {
    const V a0 = a[0], a1 = a[1], a2 = a[2], a3 = a[3], a4 = a[4], a5 = a[5];
    const V two(T(2));
    const V p = (a1 + a4) + (a2 + a3);
    const V q = (a2 - a3) + (a1 - a4);
    const V r = (a1 - a4) - (a2 - a3);
    const V u = (two * a0 + q) - two * a5;
    const V v = (two * a0 - p) + two * a5;
    const V w = ((a1 + a4) - (a2 + a3)) * t[3];
    const V h = (a0 - q) - a5;
    s[0] = (a0 + p) + a5;
    s[1] = fmadd(u, t[0], r * t[1]);
    s[2] = fmadd(v, t[2], w);
    s[3] = (two * h) * t[4];
    s[4] = fmadd(two * t[2], fmadd(v, t[2], -w), -v);
    s[5] = fmadd(u, t[5], r * t[6]);
}

// The split of one k: segment j of the block at seg[M j + k]. Values of the
// lane type V (one block as T, or a group of blocks one per lane), constants
// of type T, here and in `radix6_recombine` and `dct2_6`.
template <class T, std::size_t M, std::size_t Regs, class V>
KELTO_AVX2 inline void radix6_split_at(const V* x, V* seg, const Radix6Rows<T, M, Regs>& rows, std::size_t k) {
    // Written out rather than looped: the compiler then keeps the small
    // arrays in registers (with loops over them the single-block path of
    // the 36 ran about 40% slower).
    const V a[6] = {x[k], x[2 * M - 1 - k], x[2 * M + k], x[4 * M - 1 - k], x[4 * M + k], x[6 * M - 1 - k]};
    const V t[7] = {V(rows.row[0][k]), V(rows.row[1][k]), V(rows.row[2][k]), V(rows.row[3][k]),
                    V(rows.row[4][k]), V(rows.row[5][k]), V(rows.row[6][k])};
    V s[6];
    radix6_split_values<T>(a, t, s);
    seg[k] = s[0];
    seg[M + k] = s[1];
    seg[2 * M + k] = s[2];
    seg[3 * M + k] = s[3];
    seg[4 * M + k] = s[4];
    seg[5 * M + k] = s[5];
}

// The split of every k.
template <class T, std::size_t M, std::size_t Regs, class V>
KELTO_AVX2 inline void radix6_split(const V* x, V* seg, const Radix6Rows<T, M, Regs>& rows) {
    for (std::size_t k = 0; k < M; ++k) radix6_split_at(x, seg, rows, k);
}

// The split on whole groups of L values of k (the same operations as
// `radix6_split`, lane by lane), the k of a last partial group one by one:
// every full-width access stays inside its run of the block.
template <class T, std::size_t M, std::size_t Regs>
KELTO_AVX2 inline void radix6_split_vec(const T* x, T* seg, const std::array<AvxStore<T>, Regs>& table,
                                        const Radix6Rows<T, M, Regs>& rows) {
    using V = typename AvxLanes<T>::Vec;
    constexpr std::size_t L = AvxLanes<T>::kCount, G = M / L;
    for (std::size_t g = 0; g < G; ++g) {
        const std::size_t k = L * g;
        const V a[6] = {loadu(x + k),         reversed(loadu(x + 2 * M - L - k)),
                        loadu(x + 2 * M + k), reversed(loadu(x + 4 * M - L - k)),
                        loadu(x + 4 * M + k), reversed(loadu(x + 6 * M - L - k))};
        const AvxStore<T>* row = table.data() + 7 * g;
        const V t[7] = {load_entry(row[0]), load_entry(row[1]), load_entry(row[2]), load_entry(row[3]),
                        load_entry(row[4]), load_entry(row[5]), load_entry(row[6])};
        V s[6];
        radix6_split_values<T>(a, t, s);
        storeu(seg + k, s[0]);
        storeu(seg + M + k, s[1]);
        storeu(seg + 2 * M + k, s[2]);
        storeu(seg + 3 * M + k, s[3]);
        storeu(seg + 4 * M + k, s[4]);
        storeu(seg + 5 * M + k, s[5]);
    }
    for (std::size_t k = G * L; k < M; ++k) radix6_split_at(x, seg, rows, k);
}

// The recurrence over the segments' transforms Y at Y[M j + i].
template <class T, std::size_t M, class V>
KELTO_AVX2 inline void radix6_recombine(const V* Y, V* y) {
    y[0] = Y[0];
    for (std::size_t j = 1; j < 6; ++j) y[j] = V(T(0.5)) * Y[M * j];
    for (std::size_t i = 1; i < M; ++i) {
        y[6 * i] = Y[i];
        for (std::size_t j = 1; j < 6; ++j) y[6 * i + j] = Y[M * j + i] - y[6 * (i - 1) + 6 - j];
    }
}

// The exact six-point DCT-II, c = cos(pi/6).
template <class T, class V>
KELTO_AVX2 inline void dct2_6(const V* z, V* Z, T c) {
    const V r = V(kHalfSqrt<T>), half = V(T(0.5)), cv = V(c);
    const V s05 = z[0] + z[5], s14 = z[1] + z[4], s23 = z[2] + z[3];
    const V d0 = (z[0] - z[5]) * r;
    const V d1 = (z[4] - z[1]) * r;
    const V d2 = (z[3] - z[2]) * r;
    const V g = (d0 - d2) * cv;
    const V l = half * (d0 + d2) - d1;
    Z[0] = (s05 + s14) + s23;
    Z[1] = g + l;
    Z[2] = (s05 - s23) * cv;
    Z[3] = (d0 + d1) + d2;
    Z[4] = half * (s05 + s23) - s14;
    Z[5] = g - l;
}

template <class T>
constexpr std::size_t kRegs36 = std::is_same_v<T, float> ? 7 : 14;
template <class T>
constexpr std::size_t kRegs216 = std::is_same_v<T, float> ? 35 : 63;

// The 36 as split, six six-point transforms and recombination, over one block
// (V = T) or over a group of blocks one per lane (V the lane type): the same
// operations on every value, so a block gets the same bits on either path.
// The table rows are unpacked once, when the kernel is built.
template <class T>
struct Kernel36 {
    Radix6Rows<T, 6, kRegs36<T>> rows;
    T cos_pi_6;

    Kernel36(const std::array<AvxStore<T>, kRegs36<T>>& twiddles, T c) : rows(twiddles), cos_pi_6(c) {}

    template <class V>
    KELTO_AVX2 void operator()(const V* x, V* y) const {
        V seg[36], Y[36];
        radix6_split<T, 6>(x, seg, rows);
        for (std::size_t j = 0; j < 6; ++j) dct2_6(seg + 6 * j, Y + 6 * j, cos_pi_6);
        radix6_recombine<T, 6>(Y, y);
    }
};

template <class T>
class Radix6Composite216 : public AvxButterflyOps<T, 216, Radix6Composite216<T>> {
public:
    using Table = std::array<AvxStore<T>, kRegs216<T>>;

    Radix6Composite216(const Table& twiddles, ExecutorHandle<T> dct36)
        : twiddles_(twiddles), rows_(twiddles), dct36_(std::move(dct36)) {}

    std::string describe() const override { return describe_with(*this, dct36_); }

    KELTO_AVX2 Status run(const T* in, T* out, std::size_t blocks) const {
        for (; blocks != 0; --blocks, in += 216, out += 216) {
            T work[216];
            radix6_split_vec<T, 36>(in, work, twiddles_, rows_);
            if (auto ok = dct36_->execute(std::span<T>(work, 216)); !ok) return ok;
            radix6_recombine<T, 36>(work, out);
        }
        return {};
    }

private:
    Table twiddles_;
    Radix6Rows<T, 36, kRegs216<T>> rows_;  // the same table unpacked per k, for the scalar tail
    ExecutorHandle<T> dct36_;
};

}  // namespace
}  // namespace kelto
