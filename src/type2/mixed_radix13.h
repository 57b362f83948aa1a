// DCT-II of length N = 13n: thirteen sequences of n values taken with stride
// 13 (the middle sample, six symmetric sums and six signed differences) go
// through one DCT-II of n in a single call; a 13-point butterfly recombines
// them after rotating pairs of inner outputs by tangent/cosine tables, each
// index producing its thirteen outputs as one chain.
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
class Dct2MixedRadix13 final : public BlockExecutor<T, Dct2MixedRadix13<T>> {
public:
    // Each table holds 6(n-1) pairs: row i-1 (i = 1..n-1) has, for s = 6, 5, ..., 1,
    // (F(s pi i / N), F(s pi (n-i) / N)) with F = tan or cos.
    Dct2MixedRadix13(AlignedBuffer<Complex<T>> tan_twiddles, AlignedBuffer<Complex<T>> cos_twiddles,
                     ExecutorHandle<T> inner, std::uint64_t n);

    std::uint64_t length() const override { return length_; }
    std::uint64_t scratch_length() const override { return scratch_length_; }
    std::string describe() const override { return describe_with(*this, inner_); }

private:
    friend class BlockExecutor<T, Dct2MixedRadix13<T>>;

    Status transform_block(const T* x, T* y, std::span<T> scratch) const;

    AlignedBuffer<Complex<T>> tan_twiddles_;
    AlignedBuffer<Complex<T>> cos_twiddles_;
    ExecutorHandle<T> inner_;
    std::uint64_t length_;
    std::uint64_t inner_scratch_length_;
    std::uint64_t inner_length_;
    std::uint64_t scratch_length_;
};

// Stops with a panic when N is 0 or not divisible by 13, or when the inner
// length is not N/13; a table that cannot be allocated gives OutOfMemory(6(N/13 - 1)).
template <class T>
PlanResult<T> make_dct2_mixed_radix13(std::uint64_t n, ExecutorHandle<T> inner);

extern template class Dct2MixedRadix13<float>;
extern template class Dct2MixedRadix13<double>;
extern template PlanResult<float> make_dct2_mixed_radix13<float>(std::uint64_t, ExecutorHandle<float>);
extern template PlanResult<double> make_dct2_mixed_radix13<double>(std::uint64_t, ExecutorHandle<double>);

}  // namespace kelto
