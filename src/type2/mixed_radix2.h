// DCT-II of an even length n from one DCT-II of n/2, run on three blocks at
// once: the folded sums give the even outputs; the cosine- and sine-weighted
// folded differences give the sums and the differences of neighbouring odd
// outputs, whose half-sum is each odd output. (Recovering the odd outputs
// from the sums alone, by a running subtraction, lets the inner transform's
// rounding errors grow with n.)
#pragma once

#include <cstdint>
#include <string>
#include <span>

#include "aligned_buffer.h"
#include "executor.h"
#include "planner.h"

namespace kelto {

template <class T>
class Dct2MixedRadix2 final : public BlockExecutor<T, Dct2MixedRadix2<T>> {
public:
    // `twiddles` holds the n/2 factors 2 cos(pi (2i+1) / (2n)), then the n/2
    // factors (-1)^i 2 sin(pi (2i+1) / (2n)).
    Dct2MixedRadix2(AlignedBuffer<T> twiddles, ExecutorHandle<T> inner, std::uint64_t n);

    std::uint64_t length() const override { return n_; }
    // 3n/2 + the inner executor's scratch length, asked at every call.
    std::uint64_t scratch_length() const override;
    std::string describe() const override { return describe_with(*this, inner_); }

private:
    friend class BlockExecutor<T, Dct2MixedRadix2<T>>;

    Status transform_block(const T* x, T* y, std::span<T> scratch) const;

    AlignedBuffer<T> twiddles_;
    ExecutorHandle<T> inner_;
    std::uint64_t n_;
    std::uint64_t half_;
};

// Stops with a panic unless n = 2 x the inner length (n > 0); the factor table
// gives OutOfMemory(n/2) when it cannot be allocated.
template <class T>
PlanResult<T> make_dct2_mixed_radix2(std::uint64_t n, ExecutorHandle<T> inner);

extern template class Dct2MixedRadix2<float>;
extern template class Dct2MixedRadix2<double>;
extern template PlanResult<float> make_dct2_mixed_radix2<float>(std::uint64_t, ExecutorHandle<float>);
extern template PlanResult<double> make_dct2_mixed_radix2<double>(std::uint64_t, ExecutorHandle<double>);

}  // namespace kelto
