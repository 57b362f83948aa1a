// DCT-II of length N = 9m: nine sequences of m values taken with stride 9
// (the middle sample, four symmetric sums and four signed differences) go
// through one DCT-II of m in a single call; a 9-point butterfly recombines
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
class Dct2MixedRadix9 final : public BlockExecutor<T, Dct2MixedRadix9<T>> {
public:
    // Each table holds 4(m-1) pairs: row k-1 (k = 1..m-1) has, for u = 4, 3, 2, 1,
    // (F(u pi k / N), F(u pi (m-k) / N)) with F = tan or cos.
    Dct2MixedRadix9(AlignedBuffer<Complex<T>> tan_twiddles, AlignedBuffer<Complex<T>> cos_twiddles,
                    ExecutorHandle<T> inner, std::uint64_t n);

    std::uint64_t length() const override { return length_; }
    std::uint64_t scratch_length() const override { return scratch_length_; }
    std::string describe() const override { return describe_with(*this, inner_); }

private:
    friend class BlockExecutor<T, Dct2MixedRadix9<T>>;

    Status transform_block(const T* x, T* y, std::span<T> scratch) const;

    AlignedBuffer<Complex<T>> tan_twiddles_;
    AlignedBuffer<Complex<T>> cos_twiddles_;
    ExecutorHandle<T> inner_;
    std::uint64_t length_;
    std::uint64_t inner_length_;
    std::uint64_t inner_scratch_length_;
    std::uint64_t scratch_length_;
};

// Stops with a panic when N is 0 or not divisible by 9, or when the inner
// length is not N/9; a table that cannot be allocated gives OutOfMemory(4(N/9 - 1)).
template <class T>
PlanResult<T> make_dct2_mixed_radix9(std::uint64_t n, ExecutorHandle<T> inner);

extern template class Dct2MixedRadix9<float>;
extern template class Dct2MixedRadix9<double>;
extern template PlanResult<float> make_dct2_mixed_radix9<float>(std::uint64_t, ExecutorHandle<float>);
extern template PlanResult<double> make_dct2_mixed_radix9<double>(std::uint64_t, ExecutorHandle<double>);

}  // namespace kelto
