// The state shared by the DCT-II radix-p steps p = 7, 9, 11, 13 over one
// inner DCT-II of N/p: the tangent and cosine tables of
// `make_odd_radix_twiddles`, the inner executor, whose scratch length is read
// once here, and a scratch of N split values followed by the inner scratch.
// `Derived` supplies `transform_block` and its own table checks.
#pragma once

#include <cstdint>
#include <limits>
#include <span>
#include <string>
#include <utility>

#include "aligned_buffer.h"
#include "checked.h"
#include "complex.h"
#include "executor.h"

namespace kelto {

template <class T, class Derived, unsigned P>
class Dct2OddRadixFrame : public BlockExecutor<T, Derived> {
public:
    std::uint64_t length() const override { return length_; }
    std::uint64_t scratch_length() const override { return scratch_length_; }
    std::string describe() const override { return describe_with(*this, inner_); }

protected:
    Dct2OddRadixFrame(AlignedBuffer<Complex<T>> tan_twiddles, AlignedBuffer<Complex<T>> cos_twiddles,
                      ExecutorHandle<T> inner, std::uint64_t n)
        : tan_twiddles_(std::move(tan_twiddles)),
          cos_twiddles_(std::move(cos_twiddles)),
          inner_(std::move(inner)),
          length_(n),
          inner_length_(n / P),
          inner_scratch_length_(inner_->scratch_length()),
          // Saturates: a requirement that cannot be expressed can never be met.
          scratch_length_(checked_add(n, inner_scratch_length_).value_or(std::numeric_limits<std::uint64_t>::max())) {}

    // The p inner transforms in one call: the N split values at the head of
    // `scratch`, exactly the inner scratch after them.
    Status run_inner(std::span<T> scratch) const {
        return inner_->execute_with_scratch(scratch.first(length_), scratch.subspan(length_, inner_scratch_length_));
    }

    AlignedBuffer<Complex<T>> tan_twiddles_;
    AlignedBuffer<Complex<T>> cos_twiddles_;
    ExecutorHandle<T> inner_;
    std::uint64_t length_;
    std::uint64_t inner_length_;
    std::uint64_t inner_scratch_length_;
    std::uint64_t scratch_length_;
};

}  // namespace kelto
