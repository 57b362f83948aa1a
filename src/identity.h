// DCT-II of length 1: the output equals the input.
#pragma once

#include "executor.h"

namespace kelto {

template <class T>
class Identity final : public DctExecutor<T> {
public:
    // In-place calls succeed without touching the buffer and make no size check, whatever its
    // length.
    Status execute(std::span<T>) const override { return {}; }
    Status execute_with_scratch(std::span<T>, std::span<T>) const override { return {}; }
    Status execute_out_of_place(std::span<const T> input, std::span<T> output) const override {
        // An empty scratch is enough, because scratch_length() is 0.
        return execute_out_of_place_with_scratch(input, output, {});
    }
    Status execute_out_of_place_with_scratch(std::span<const T> input, std::span<T> output,
                                             std::span<T>) const override {
        // Only the two sizes must agree. Any size is a multiple of the length 1, so several
        // one-value blocks are copied in a single call.
        if (input.size() != output.size())
            return std::unexpected(DctError::out_of_place_size_doesnt_match(input.size(), output.size()));
        std::copy(input.begin(), input.end(), output.begin());
        return {};
    }
    std::uint64_t length() const override { return 1; }
    std::uint64_t scratch_length() const override { return 0; }
};

}  // namespace kelto
