// The state shared by the split-radix DCT-II and DCT-III executors, and the
// frame of the sine executors that embed one of them by value.
#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>
#include <span>
#include <string>
#include <utility>

#include "aligned_buffer.h"
#include "checked.h"
#include "complex.h"
#include "error.h"
#include "executor.h"
#include "trig.h"

namespace kelto {

// State, fixed at construction:
//   twiddles       n/4 values (cos t_k, sin t_k), t_k = pi (2k+1) / (2n)
//   half, quarter  the executors of n/2 and n/4 (same kind as the whole)
//   n              the length
//   total_scratch  n + max(half scratch, quarter scratch)
//   half_scratch, quarter_scratch  the inner scratch lengths, read once
//
// `Derived` supplies a public `transform_block`, a private default
// constructor (this frame is its friend) and a `create` that checks the
// inner lengths and then calls `build`. The state is movable, so a sine
// executor can hold one by value.
template <class T, class Derived>
class SplitRadixFrame : public BlockExecutor<T, Derived> {
public:
    std::uint64_t length() const override { return n_; }
    std::uint64_t scratch_length() const override { return total_scratch_; }
    std::string describe() const override { return describe_with(*this, half_, quarter_); }

protected:
    SplitRadixFrame() = default;
    SplitRadixFrame(SplitRadixFrame&&) noexcept = default;
    SplitRadixFrame& operator=(SplitRadixFrame&&) noexcept = default;

    // The state of a length the inner pair has been checked to fit. Takes
    // over both handles; `OutOfMemory`(n/4) when the table cannot be had.
    static DctResult<Derived> build(std::uint64_t n, ExecutorHandle<T> half, ExecutorHandle<T> quarter) {
        const std::uint64_t q = n / 4;
        auto table = AlignedBuffer<Complex<T>>::zeroed(q);
        if (!table) return std::unexpected(table.error());
        const double denom = 4.0 * static_cast<double>(n);
        for (std::uint64_t k = 0; k < q; ++k) {
            const double t = (static_cast<double>(2 * k + 1) * -2.0) / denom;
            const auto sc = sincospi(static_cast<T>(t));
            (*table)[k] = Complex<T>{sc.cos, -sc.sin};
        }

        Derived out;
        SplitRadixFrame& s = out;
        s.twiddles_ = std::move(*table);
        s.half_scratch_ = half->scratch_length();
        s.quarter_scratch_ = quarter->scratch_length();
        s.half_ = std::move(half);
        s.quarter_ = std::move(quarter);
        s.n_ = n;
        // A requirement too large to express can never be met: saturating
        // makes every allocation of it fail with OutOfMemory instead of wrapping.
        s.total_scratch_ = checked_add(n, std::max(s.half_scratch_, s.quarter_scratch_))
                               .value_or(std::numeric_limits<std::uint64_t>::max());
        return out;
    }

    AlignedBuffer<Complex<T>> twiddles_;
    ExecutorHandle<T> half_;
    ExecutorHandle<T> quarter_;
    std::uint64_t n_ = 0;
    std::uint64_t total_scratch_ = 0;
    std::uint64_t half_scratch_ = 0;
    std::uint64_t quarter_scratch_ = 0;
};

// A sine executor that runs every block through an embedded split-radix
// executor `Dct` of the same length, with the sample order and signs changed
// around it. Its scratch is the embedded executor's.
template <class T, class Dct>
class OverSplitRadix : public DctExecutor<T> {
public:
    std::uint64_t length() const override { return length_; }
    std::uint64_t scratch_length() const override { return dct_.scratch_length(); }
    std::string describe() const override { return describe_with(*this, &dct_); }

protected:
    OverSplitRadix(Dct dct, std::uint64_t length) : dct_(std::move(dct)), length_(length) {}

    // The in-place frame: the whole-buffer checks, then `block(data, work)`
    // on each block in turn, `work` the first scratch_length() values of the
    // scratch; stops at the first error.
    template <class Block>
    Status each_block_in_place(std::span<T> buffer, std::span<T> scratch, Block block) const {
        const std::uint64_t required = dct_.scratch_length();
        if (auto st = check_in_place(buffer.size(), length_, scratch.size(), required); !st) return st;
        const auto work = scratch.first(required);
        for (std::size_t off = 0; off < buffer.size(); off += length_)
            if (auto st = block(buffer.data() + off, work); !st) return st;
        return {};
    }

    Dct dct_;
    std::uint64_t length_;
};

}  // namespace kelto
