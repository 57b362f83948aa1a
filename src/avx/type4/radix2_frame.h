// The frame of the AVX2/FMA DCT-IV executors over one inner DCT-II of half
// the length (radix 2 and mixed radix 2): a pre-rotation folds a block of N
// values into the two halves of a work buffer W,
//   W[i] = cos t_i x[i] + sin t_i x[N-1-i],
//   W[N-1-i] = (-1)^i (sin t_i x[i] - cos t_i x[N-1-i]),  t_i = pi (2i + 1) / (4N),
// the inner DCT-II transforms both halves in one call, and the algorithm's
// `Recombine::run(q, y, N)` interleaves the two spectra into the output.
//
// The pre-rotation runs over whole groups of 4 (f64) or 8 (f32) indices, then
// over the remaining indices one at a time in scalar code.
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
#include "executor.h"
#include "panic.h"

namespace kelto {
namespace {

template <class T, class Recombine>
class AvxDct4HalfFrame : public BlockExecutor<T, AvxDct4HalfFrame<T, Recombine>> {
    static constexpr std::uint64_t kLanes = AvxLanes<T>::kCount;
    using V = typename AvxLanes<T>::Vec;

public:
    AvxDct4HalfFrame(AvxTable<T> twiddles, ExecutorHandle<T> inner, std::uint64_t inner_scratch, std::uint64_t n)
        : twiddles_(std::move(twiddles)),
          inner_(std::move(inner)),
          inner_scratch_(inner_scratch),
          len_(n),
          scratch_len_(n + inner_scratch) {
        const std::uint64_t groups = (n / 2 + kLanes - 1) / kLanes;
        if (len_ == 0 || len_ % 2 != 0 || twiddles_.size() != 2 * groups || inner_scratch_ > UINT64_MAX - len_)
            panic("DCT-IV half-length tables do not match the length");
    }

    std::uint64_t length() const override { return len_; }
    // N work values, then the inner executor's scratch.
    std::uint64_t scratch_length() const override { return scratch_len_; }
    std::string describe() const override { return describe_with(*this, inner_); }

private:
    friend class BlockExecutor<T, AvxDct4HalfFrame<T, Recombine>>;

    KELTO_AVX2 Status transform_block(const T* x, T* y, std::span<T> scratch) const {
        const std::uint64_t big_n = len_;
        const std::uint64_t n = big_n / 2;
        T* w = scratch.data();
        const AvxStore<T>* tw = twiddles_.data();
        std::uint64_t i = 0;
        for (; i + kLanes <= n; i += kLanes, tw += 2) {
            const V fwd = loadu(x + i);
            const V rev = reversed(loadu(x + big_n - kLanes - i));
            const V c = load_entry(tw[0]);
            const V s = load_entry(tw[1]);
            // Groups start at even indices: lane l carries the sign (-1)^l.
            storeu(w + i, fmadd(s, rev, c * fwd));
            storeu(w + big_n - kLanes - i, reversed(fmadd(fwd, negate_odd(s), rev * negate_even(c))));
        }
        if (const std::uint64_t r = n - i; r != 0) {
            // The last indices one at a time in scalar code, lane l of the
            // group at index i + l, with the same operations and signs as
            // the lanes. Masked stores here would keep the inner executor's
            // loads of these values waiting until the stores drain.
            const T* c = reinterpret_cast<const T*>(&tw[0]);
            const T* s = reinterpret_cast<const T*>(&tw[1]);
            for (std::uint64_t l = 0; l < r; ++l) {
                const T fwd = x[i + l];
                const T rev = x[big_n - 1 - i - l];
                const bool odd = (l & 1) != 0;
                w[i + l] = fmadd(s[l], rev, c[l] * fwd);
                w[big_n - 1 - i - l] = fmadd(fwd, odd ? -s[l] : s[l], rev * (odd ? c[l] : -c[l]));
            }
        }

        // Both half-length DCT-IIs in one call.
        if (auto st = inner_->execute_with_scratch(scratch.first(big_n), scratch.subspan(big_n, inner_scratch_));
            !st)
            return st;

        Recombine::run(static_cast<const T*>(w), y, big_n);
        return {};
    }

    AvxTable<T> twiddles_;
    ExecutorHandle<T> inner_;
    std::uint64_t inner_scratch_;
    std::uint64_t len_;
    std::uint64_t scratch_len_;
};

}  // namespace
}  // namespace kelto
