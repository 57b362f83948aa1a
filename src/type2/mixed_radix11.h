// DCT-II of length N = 11d: eleven sequences of d values taken with stride 11
// (the middle sample, five symmetric sums and five signed differences) go
// through one DCT-II of d in a single call; an 11-point butterfly recombines
// them after rotating pairs of inner outputs by tangent/cosine tables.
#pragma once

#include <cstdint>
#include <string>
#include <span>

#include "aligned_buffer.h"
#include "complex.h"
#include "executor.h"
#include "planner.h"

namespace kelto {

template <class T>
class Dct2MixedRadix11 final : public BlockExecutor<T, Dct2MixedRadix11<T>> {
public:
    // Each table holds 5(d-1) pairs: row k-1 (k = 1..d-1) has, for u = 5, 4, 3, 2, 1,
    // (F(u pi k / N), F(u pi (d-k) / N)) with F = tan or cos.
    Dct2MixedRadix11(AlignedBuffer<Complex<T>> tan_twiddles, AlignedBuffer<Complex<T>> cos_twiddles,
                     ExecutorHandle<T> inner, std::uint64_t n);

    std::uint64_t length() const override { return length_; }
    std::uint64_t scratch_length() const override { return scratch_length_; }
    std::string describe() const override { return describe_with(*this, inner_); }

private:
    friend class BlockExecutor<T, Dct2MixedRadix11<T>>;

    Status transform_block(const T* x, T* y, std::span<T> scratch) const;

    AlignedBuffer<Complex<T>> tan_twiddles_;
    AlignedBuffer<Complex<T>> cos_twiddles_;
    ExecutorHandle<T> inner_;
    std::uint64_t length_;
    std::uint64_t inner_length_;
    std::uint64_t inner_scratch_length_;
    std::uint64_t scratch_length_;
};

// Stops with a panic when N is 0 or not divisible by 11, or when the inner
// length is not N/11; a table that cannot be allocated gives OutOfMemory(5(N/11 - 1)).
template <class T>
PlanResult<T> make_dct2_mixed_radix11(std::uint64_t n, ExecutorHandle<T> inner);

extern template class Dct2MixedRadix11<float>;
extern template class Dct2MixedRadix11<double>;
extern template PlanResult<float> make_dct2_mixed_radix11<float>(std::uint64_t, ExecutorHandle<float>);
extern template PlanResult<double> make_dct2_mixed_radix11<double>(std::uint64_t, ExecutorHandle<double>);

}  // namespace kelto
