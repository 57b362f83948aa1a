// The frame of the AVX2/FMA radix-p DCT-IV executors (p = 3, 5, ..., 19):
// a block of N = p m values is split into the middle row c[i] = x[p i + Q],
// the pair sums s_j[i] = x[p i + j] + x[p i + p-1-j] and the alternating pair
// differences d_j[i] = (-1)^i (x[p i + j] - x[p i + p-1-j]), one inner DCT-IV
// of length m transforms the p rows in one call, and each column k is
// rotated by the table's (cos, sin) of (Q - j) pi (2k + 1) / (2N) and
// combined by the radix's p-point combination (avx/type4/odd_scheme.h).
//
// The combination runs over whole groups of 4 (f64) or 8 (f32) columns, then
// over the remaining columns: one at a time in scalar code where they are
// few, else once under a lane mask; the difference rows are read backwards
// through lane reversals.
//
// Internal linkage throughout: include only from AVX units.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <utility>

#include "avx/avx_twiddles.h"
#include "avx/lanes.h"
#include "avx/target.h"
#include "avx/type4/dct4_lanes.h"
#include "avx/type4/odd_scheme.h"
#include "executor.h"
#include "panic.h"

namespace kelto {
namespace {

template <class T, unsigned P>
class AvxDct4RadixFrame : public BlockExecutor<T, AvxDct4RadixFrame<T, P>> {
    static constexpr unsigned kQ = (P - 1) / 2;
    static constexpr std::uint64_t kLanes = AvxLanes<T>::kCount;
    using V = typename AvxLanes<T>::Vec;

public:
    AvxDct4RadixFrame(AvxTable<T> twiddles, ExecutorHandle<T> inner, std::uint64_t inner_scratch, std::uint64_t n)
        : twiddles_(std::move(twiddles)),
          inner_(std::move(inner)),
          inner_scratch_(inner_scratch),
          len_(n),
          m_(n / P),
          scratch_len_(n + inner_scratch) {
        // The kernels index the table by column group and the rows by m.
        const std::uint64_t groups = (m_ + kLanes - 1) / kLanes;
        if (m_ == 0 || len_ % P != 0 || twiddles_.size() != 2 * kQ * groups || inner_scratch_ > UINT64_MAX - len_)
            panic("DCT-IV radix-p tables do not match the length");
    }

    std::uint64_t length() const override { return len_; }
    // N work values, then the inner executor's scratch.
    std::uint64_t scratch_length() const override { return scratch_len_; }
    std::string describe() const override { return describe_with(*this, inner_); }

private:
    friend class BlockExecutor<T, AvxDct4RadixFrame<T, P>>;

    KELTO_AVX2 Status transform_block(const T* x, T* y, std::span<T> scratch) const {
        const std::uint64_t m = m_;
        T* w = scratch.data();
        for (std::uint64_t i = 0; i < m; ++i) w[i] = x[P * i + kQ];
        for (unsigned j = 0; j < kQ; ++j) {
            T* s = w + (1 + j) * m;
            T* d = w + (1 + kQ + j) * m;
            for (std::uint64_t i = 0; i < m; ++i) {
                const T lo = x[P * i + j];
                const T hi = x[P * i + P - 1 - j];
                s[i] = lo + hi;
                d[i] = (i & 1) == 0 ? lo - hi : -(lo - hi);
            }
        }

        // All p rows in one call.
        if (auto st = inner_->execute_with_scratch(scratch.first(len_), scratch.subspan(len_, inner_scratch_)); !st)
            return st;

        const AvxStore<T>* tw = twiddles_.data();
        std::uint64_t k0 = 0;
        for (; k0 + kLanes <= m; k0 += kLanes, tw += 2 * kQ) {
            V g[kQ];
            V h[kQ];
#pragma GCC unroll 16
            for (unsigned j = 0; j < kQ; ++j) {
                const V s = loadu(w + (1 + j) * m + k0);
                const V d = reversed(loadu(w + (1 + kQ + j) * m + (m - kLanes - k0)));
                rotate(s, d, tw + 2 * j, g[j], h[j]);
            }
            V y0;
            V fw[kQ];
            V bw[kQ];
            RadixCombine<T, P>::run(loadu(w + k0), g, h, y0, fw, bw);
            storeu(y + k0, y0);
#pragma GCC unroll 16
            for (unsigned t = 1; t <= kQ; ++t) {
                storeu(y + 2 * t * m + k0, fw[t - 1]);
                storeu(y + 2 * t * m - kLanes - k0, reversed(bw[t - 1]));
            }
        }
        const std::uint64_t r = m - k0;
        if (r != 0 && r * kQ * kQ <= 27) {
            // The last columns one at a time in scalar code, where they are
            // few and the radix small (the work grows as r Q^2): the masked
            // loads below cannot take their values from the inner
            // executor's recent stores and wait for them to drain, which
            // then costs more than the columns themselves. Same operations
            // as the lanes, so the same bits.
            const T* row_tw = reinterpret_cast<const T*>(tw);
            for (std::uint64_t k = k0; k < m; ++k) {
                const std::uint64_t lane = k - k0;
                T g[kQ];
                T h[kQ];
#pragma GCC unroll 16
                for (unsigned j = 0; j < kQ; ++j) {
                    const T s = w[(1 + j) * m + k];
                    const T d = w[(1 + kQ + j) * m + (m - 1 - k)];
                    const T c = row_tw[2 * j * kLanes + lane];
                    const T sn = row_tw[(2 * j + 1) * kLanes + lane];
                    g[j] = fmadd(s, c, d * sn);
                    h[j] = fmadd(s, sn, -(d * c));
                }
                T y0;
                T fw[kQ];
                T bw[kQ];
                RadixCombine<T, P>::run(w[k], g, h, y0, fw, bw);
                y[k] = y0;
#pragma GCC unroll 16
                for (unsigned t = 1; t <= kQ; ++t) {
                    y[2 * t * m + k] = fw[t - 1];
                    y[2 * t * m - 1 - k] = bw[t - 1];
                }
            }
        } else if (r != 0) {
            // The last columns: only lanes 0 .. r-1 are read or written; the
            // backwards rows take their first r values, reversed among
            // themselves.
            V g[kQ];
            V h[kQ];
#pragma GCC unroll 16
            for (unsigned j = 0; j < kQ; ++j) {
                const V s = load_first(w + (1 + j) * m + k0, r);
                const V d = reversed_first(load_first(w + (1 + kQ + j) * m, r), r);
                rotate(s, d, tw + 2 * j, g[j], h[j]);
            }
            V y0;
            V fw[kQ];
            V bw[kQ];
            RadixCombine<T, P>::run(load_first(w + k0, r), g, h, y0, fw, bw);
            store_first(y + k0, r, y0);
#pragma GCC unroll 16
            for (unsigned t = 1; t <= kQ; ++t) {
                store_first(y + 2 * t * m + k0, r, fw[t - 1]);
                store_first(y + (2 * t - 1) * m, r, reversed_first(bw[t - 1], r));
            }
        }
        return {};
    }

    // G = S cos + D sin (the product D sin, then one fused step),
    // H = S sin - D cos (the product D cos, then one fused step).
    KELTO_AVX2 static void rotate(V s, V d, const AvxStore<T>* cs, V& g, V& h) {
        const V c = load_entry(cs[0]);
        const V sn = load_entry(cs[1]);
        g = fmadd(s, c, d * sn);
        h = fmadd(s, sn, -(d * c));
    }

    AvxTable<T> twiddles_;
    ExecutorHandle<T> inner_;
    std::uint64_t inner_scratch_;
    std::uint64_t len_;
    std::uint64_t m_;
    std::uint64_t scratch_len_;
};

}  // namespace
}  // namespace kelto
