// DCT-III of a power-of-two length n by split radix: the even inputs go through
// a DCT-III of n/2, the sums and differences of neighbouring odd inputs through
// two DCT-IIIs of n/4, and a twiddled butterfly joins the three. The DST-III of
// the same length reuses the kernel on the reversed block.
#pragma once

#include <cstdint>
#include <span>
#include <utility>

#include "executor.h"
#include "planner.h"
#include "split_radix_frame.h"

namespace kelto {

// The state is that of split_radix_frame.h, over the DCT-III executors of n/2
// and n/4. Scratch layout per block: [0, n/2) the half-length block,
// [n/2, 3n/4) and [3n/4, n) the two quarter-length blocks, then one tail
// shared by the inner executors' own scratch.
template <class T>
class Dct3SplitRadix final : public SplitRadixFrame<T, Dct3SplitRadix<T>> {
public:
    // Takes ownership of both handles (released on every failure path).
    // Stops with a panic when the inner lengths do not fit n = 2 half = 4 quarter.
    static DctResult<Dct3SplitRadix> create(std::uint64_t n, ExecutorHandle<T> half, ExecutorHandle<T> quarter);

    Dct3SplitRadix(Dct3SplitRadix&&) noexcept = default;
    Dct3SplitRadix& operator=(Dct3SplitRadix&&) noexcept = default;

    // One block: reads x[0..n) completely before writing y[0..n), so x may equal
    // y. Inner errors are returned unchanged and leave y untouched.
    Status transform_block(const T* x, T* y, std::span<T> scratch) const;

private:
    friend class SplitRadixFrame<T, Dct3SplitRadix<T>>;

    Dct3SplitRadix() = default;
};

// The split-radix DCT-III of length n over the DCT-III executors of n/2 and n/4.
template <class T>
PlanResult<T> make_dct3_split_radix(std::uint64_t n, ExecutorHandle<T> half, ExecutorHandle<T> quarter);

// DST-III(x)[k] = (-1)^k DCT-III(reversed x)[k]: each block is reversed, run
// through the embedded DCT-III kernel and its odd outputs get their sign bits
// flipped (a zero there comes out as -0).
template <class T>
class Dst3SplitRadix final : public OverSplitRadix<T, Dct3SplitRadix<T>> {
public:
    // `half` and `quarter` are DCT-IIIs of n/2 and n/4 (taken over). Stops with
    // a panic when they do not fit; the DCT-III state's `OutOfMemory` is
    // returned unchanged.
    static DctResult<Dst3SplitRadix> create(std::uint64_t n, ExecutorHandle<T> half, ExecutorHandle<T> quarter);

    Dst3SplitRadix(Dst3SplitRadix&&) noexcept = default;

    Status execute_with_scratch(std::span<T> buffer, std::span<T> scratch) const override;
    Status execute_out_of_place_with_scratch(std::span<const T> input, std::span<T> output,
                                             std::span<T> scratch) const override;

private:
    Dst3SplitRadix(Dct3SplitRadix<T> dct, std::uint64_t length)
        : OverSplitRadix<T, Dct3SplitRadix<T>>(std::move(dct), length) {}
};

extern template class Dct3SplitRadix<float>;
extern template class Dct3SplitRadix<double>;
extern template class Dst3SplitRadix<float>;
extern template class Dst3SplitRadix<double>;
extern template PlanResult<float> make_dct3_split_radix<float>(std::uint64_t, ExecutorHandle<float>,
                                                               ExecutorHandle<float>);
extern template PlanResult<double> make_dct3_split_radix<double>(std::uint64_t, ExecutorHandle<double>,
                                                                 ExecutorHandle<double>);

}  // namespace kelto
