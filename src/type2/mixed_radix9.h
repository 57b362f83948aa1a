// DCT-II of length N = 9m: nine sequences of m values taken with stride 9
// (the middle sample, four symmetric sums and four signed differences) go
// through one DCT-II of m in a single call; a 9-point butterfly recombines
// them after rotating pairs of inner outputs by tangent/cosine tables.
#pragma once

#include <cstdint>
#include <span>

#include "aligned_buffer.h"
#include "complex.h"
#include "executor.h"
#include "planner.h"
#include "type2/odd_radix_frame.h"

namespace kelto {

template <class T>
class Dct2MixedRadix9 final : public Dct2OddRadixFrame<T, Dct2MixedRadix9<T>, 9> {
public:
    // Each table holds 4(m-1) pairs: row k-1 (k = 1..m-1) has, for u = 4, 3, 2, 1,
    // (F(u pi k / N), F(u pi (m-k) / N)) with F = tan or cos.
    Dct2MixedRadix9(AlignedBuffer<Complex<T>> tan_twiddles, AlignedBuffer<Complex<T>> cos_twiddles,
                    ExecutorHandle<T> inner, std::uint64_t n);

private:
    friend class BlockExecutor<T, Dct2MixedRadix9<T>>;

    Status transform_block(const T* x, T* y, std::span<T> scratch) const;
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
