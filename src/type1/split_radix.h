// DCT-I of odd length N = 2h + 1 from two half-length transforms: the sums of
// mirrored inputs through a DCT-I of h + 1 give the even outputs, their
// differences through a DCT-III of h give the odd outputs.
#pragma once

#include <cstdint>

#include "executor.h"
#include "planner.h"

namespace kelto {

template <class T>
class Dct1SplitRadix final : public BlockExecutor<T, Dct1SplitRadix<T>> {
public:
    // Use `make_dct1_split_radix`, which checks the inner lengths.
    Dct1SplitRadix(ExecutorHandle<T> dct1, ExecutorHandle<T> dct3, std::uint64_t n, std::uint64_t scratch_len,
                   std::uint64_t s1, std::uint64_t s3);

    std::uint64_t length() const override { return n_; }
    std::uint64_t scratch_length() const override { return scratch_len_; }

private:
    friend class BlockExecutor<T, Dct1SplitRadix<T>>;

    Status transform_block(const T* x, T* y, std::span<T> scratch) const;

    ExecutorHandle<T> dct1_;
    ExecutorHandle<T> dct3_;
    std::uint64_t n_;
    std::uint64_t scratch_len_;
    std::uint64_t s1_;
    std::uint64_t s3_;
};

// For odd n >= 3, with an inner DCT-I of length n/2 + 1 and an inner DCT-III
// of length n/2 (integer halves). Any other length, or inner executors of
// other lengths, stop with a panic: the folding is only defined for odd n.
template <class T>
PlanResult<T> make_dct1_split_radix(std::uint64_t n, ExecutorHandle<T> dct1, ExecutorHandle<T> dct3);

}  // namespace kelto
