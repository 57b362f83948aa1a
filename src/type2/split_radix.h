// DCT-II of a length n divisible by 4 by split radix: the folded sums go through
// a DCT-II of n/2 (even outputs), the rotated folded differences through a
// DCT-II of n/4 run on two blocks at once (odd outputs).
#pragma once

#include <cstdint>
#include <string>
#include <span>

#include "aligned_buffer.h"
#include "complex.h"
#include "executor.h"
#include "planner.h"

namespace kelto {

// The executor is also the reusable state of the DST-II split radix, which
// holds one by value (it is movable) and calls it block by block:
//
//   auto dct = Dct2SplitRadix<T>::create(n, half, quarter);   // OutOfMemory(n/4) on failure
//   ...
//   dct->execute_with_scratch(block_of_n, scratch.first(dct->scratch_length()));
//
// or, without the whole-buffer checks, `transform_block(x, y, scratch)` on one
// block (x and y may be the same block).
//
// State, fixed at construction:
//   twiddles       n/4 values (cos t_k, sin t_k), t_k = pi (2k+1) / (2n)
//   half, quarter  the DCT-II executors of n/2 and n/4
//   n              the length
//   total_scratch  n + max(half scratch, quarter scratch)
//   half_scratch, quarter_scratch  the inner scratch lengths, read once
template <class T>
class Dct2SplitRadix final : public BlockExecutor<T, Dct2SplitRadix<T>> {
public:
    // Takes ownership of both handles (released on every failure path).
    // Stops with a panic when the inner lengths do not fit n = 2 half = 4 quarter.
    static DctResult<Dct2SplitRadix> create(std::uint64_t n, ExecutorHandle<T> half, ExecutorHandle<T> quarter);

    Dct2SplitRadix(Dct2SplitRadix&&) noexcept = default;
    Dct2SplitRadix& operator=(Dct2SplitRadix&&) noexcept = default;

    std::uint64_t length() const override { return n_; }
    std::uint64_t scratch_length() const override { return total_scratch_; }
    std::string describe() const override { return describe_with(*this, half_, quarter_); }

    // One block: reads x[0..n) completely before writing y[0..n), so x may equal
    // y. `scratch` must hold at least `scratch_length()` values. Inner errors are
    // returned unchanged and leave y untouched.
    Status transform_block(const T* x, T* y, std::span<T> scratch) const;

private:
    Dct2SplitRadix() = default;

    AlignedBuffer<Complex<T>> twiddles_;
    ExecutorHandle<T> half_;
    ExecutorHandle<T> quarter_;
    std::uint64_t n_ = 0;
    std::uint64_t total_scratch_ = 0;
    std::uint64_t half_scratch_ = 0;
    std::uint64_t quarter_scratch_ = 0;
};

// Whether the vectorised split radix runs length n: its quarter fills whole
// vectors (n a multiple of 16 in f64, of 32 in f32).
template <class T>
bool avx_split_radix_fits(std::uint64_t n);

// The split-radix DCT-II of length n over the DCT-II executors of n/2 and n/4.
template <class T>
PlanResult<T> make_dct2_split_radix(std::uint64_t n, ExecutorHandle<T> half, ExecutorHandle<T> quarter);

extern template bool avx_split_radix_fits<float>(std::uint64_t);
extern template bool avx_split_radix_fits<double>(std::uint64_t);
extern template class Dct2SplitRadix<float>;
extern template class Dct2SplitRadix<double>;
extern template PlanResult<float> make_dct2_split_radix<float>(std::uint64_t, ExecutorHandle<float>,
                                                               ExecutorHandle<float>);
extern template PlanResult<double> make_dct2_split_radix<double>(std::uint64_t, ExecutorHandle<double>,
                                                                 ExecutorHandle<double>);

}  // namespace kelto
