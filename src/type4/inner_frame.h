// The state shared by the DCT-IV decompositions that regroup a block into N
// work values, transform all of them with one call of an inner executor, and
// recombine them through a twiddle table (radix 2 over a DCT-II of N/2, radix
// p over a DCT-IV of N/p). `Derived` supplies `transform_block` and checks the
// table's shape in its constructor.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <utility>

#include "aligned_buffer.h"
#include "complex.h"
#include "executor.h"

namespace kelto {

template <class T, class Derived>
class Dct4InnerFrame : public BlockExecutor<T, Derived> {
public:
    std::uint64_t length() const override { return len_; }
    // N work values, then the inner executor's scratch.
    std::uint64_t scratch_length() const override { return scratch_len_; }
    std::string describe() const override { return describe_with(*this, inner_); }

    std::span<const Complex<T>> twiddles() const { return twiddles_.span(); }
    const ExecutorHandle<T>& inner() const { return inner_; }

protected:
    Dct4InnerFrame(AlignedBuffer<Complex<T>> twiddles, ExecutorHandle<T> inner, std::uint64_t len,
                   std::uint64_t inner_scratch)
        : twiddles_(std::move(twiddles)),
          inner_(std::move(inner)),
          len_(len),
          inner_scratch_(inner_scratch),
          scratch_len_(len + inner_scratch) {}

    // The inner executor over the N work values at the head of `scratch`,
    // with the rest as its own scratch.
    Status run_inner(std::span<T> scratch) const {
        return inner_->execute_with_scratch(scratch.first(len_), scratch.subspan(len_, inner_scratch_));
    }

    AlignedBuffer<Complex<T>> twiddles_;
    ExecutorHandle<T> inner_;
    std::uint64_t len_;
    std::uint64_t inner_scratch_;
    std::uint64_t scratch_len_;
};

}  // namespace kelto
