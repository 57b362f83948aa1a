// DST-IV of any length through the DCT-IV of the same length: the DCT-IV of
// the reversed block, with output k multiplied by (-1)^k, is the DST-IV.
#pragma once

#include <cstdint>
#include <string>
#include <span>
#include <utility>

#include "executor.h"
#include "planner.h"

namespace kelto {

template <class T>
class Dst4Dct4 final : public BlockExecutor<T, Dst4Dct4<T>> {
public:
    Dst4Dct4(ExecutorHandle<T> inner, std::uint64_t len) : inner_(std::move(inner)), len_(len) {}

    std::uint64_t length() const override { return len_; }
    // All of it goes to the inner DCT-IV, asked at every call.
    std::uint64_t scratch_length() const override { return inner_->scratch_length(); }
    std::string describe() const override { return describe_with(*this, inner_); }

private:
    friend class BlockExecutor<T, Dst4Dct4<T>>;

    // Reverses `x` into `y` (in place when they are the same block), runs the
    // inner DCT-IV there and flips the odd outputs.
    Status transform_block(const T* x, T* y, std::span<T> scratch) const;

    ExecutorHandle<T> inner_;
    std::uint64_t len_;
};

// Takes over `inner_dct4`; N is its length. An inner executor of length 0
// stops with a panic.
template <class T>
PlanResult<T> make_dst4_dct4(ExecutorHandle<T> inner_dct4);

}  // namespace kelto
