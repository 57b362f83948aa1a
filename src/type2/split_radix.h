// DCT-II of a length n divisible by 4 by split radix: the folded sums go through
// a DCT-II of n/2 (even outputs), the rotated folded differences through a
// DCT-II of n/4 run on two blocks at once (odd outputs).
#pragma once

#include <cstdint>
#include <span>

#include "executor.h"
#include "planner.h"
#include "split_radix_frame.h"

namespace kelto {

// The executor is also the reusable state of the DST-II split radix, which
// holds one by value (it is movable) and calls it block by block:
//
//   auto dct = Dct2SplitRadix<T>::create(n, half, quarter);   // OutOfMemory(n/4) on failure
//   ...
//   dct->execute_with_scratch(block_of_n, scratch.first(dct->scratch_length()));
//
// or, without the whole-buffer checks, `transform_block(x, y, scratch)` on one
// block (x and y may be the same block). The state is that of
// split_radix_frame.h, over the DCT-II executors of n/2 and n/4.
template <class T>
class Dct2SplitRadix final : public SplitRadixFrame<T, Dct2SplitRadix<T>> {
public:
    // Takes ownership of both handles (released on every failure path).
    // Stops with a panic when the inner lengths do not fit n = 2 half = 4 quarter.
    static DctResult<Dct2SplitRadix> create(std::uint64_t n, ExecutorHandle<T> half, ExecutorHandle<T> quarter);

    Dct2SplitRadix(Dct2SplitRadix&&) noexcept = default;
    Dct2SplitRadix& operator=(Dct2SplitRadix&&) noexcept = default;

    // One block: reads x[0..n) completely before writing y[0..n), so x may equal
    // y. `scratch` must hold at least `scratch_length()` values. Inner errors are
    // returned unchanged and leave y untouched.
    Status transform_block(const T* x, T* y, std::span<T> scratch) const;

private:
    friend class SplitRadixFrame<T, Dct2SplitRadix<T>>;

    Dct2SplitRadix() = default;
};

// The split-radix DCT-II of length n over the DCT-II executors of n/2 and n/4.
template <class T>
PlanResult<T> make_dct2_split_radix(std::uint64_t n, ExecutorHandle<T> half, ExecutorHandle<T> quarter);

extern template class Dct2SplitRadix<float>;
extern template class Dct2SplitRadix<double>;
extern template PlanResult<float> make_dct2_split_radix<float>(std::uint64_t, ExecutorHandle<float>,
                                                               ExecutorHandle<float>);
extern template PlanResult<double> make_dct2_split_radix<double>(std::uint64_t, ExecutorHandle<double>,
                                                                 ExecutorHandle<double>);

}  // namespace kelto
