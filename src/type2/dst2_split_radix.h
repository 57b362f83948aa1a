// DST-II of a power-of-two length through the split-radix DCT-II of the same
// length: DST-II(x)[k] = DCT-II(z)[N-1-k] with z[n] = (-1)^n x[n], so each block
// has its odd samples negated, goes through the DCT-II in place, and is reversed.
#pragma once

#include <cstdint>
#include <span>

#include "executor.h"
#include "planner.h"
#include "type2/split_radix.h"

namespace kelto {

template <class T>
class Dst2SplitRadix final : public OverSplitRadix<T, Dct2SplitRadix<T>> {
public:
    Dst2SplitRadix(Dct2SplitRadix<T> dct, std::uint64_t length);

    Status execute_with_scratch(std::span<T> buffer, std::span<T> scratch) const override;
    Status execute_out_of_place_with_scratch(std::span<const T> input, std::span<T> output,
                                             std::span<T> scratch) const override;

private:
    // Negated odd samples already in `block`; transform in place and reverse.
    Status finish_block(T* block, std::span<T> scratch) const;
};

extern template class Dst2SplitRadix<float>;
extern template class Dst2SplitRadix<double>;

// `half` and `quarter` are DCT-IIs of n/2 and n/4 (taken over, released on
// failure). Stops with a panic when the half length is not twice the quarter
// length, or n not twice the half length; the DCT-II state's `OutOfMemory` is
// returned unchanged.
template <class T>
PlanResult<T> make_dst2_split_radix(std::uint64_t n, ExecutorHandle<T> half, ExecutorHandle<T> quarter);

}  // namespace kelto
