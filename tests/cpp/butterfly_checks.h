// Checks shared by the fixed-length butterfly suites: values against a
// reference, batches of one to nine blocks bit-identical to single calls
// (both the grouped and the left-over paths of the block loop), in place
// equal to out of place, and the frame's argument errors.
#pragma once

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <string>
#include <vector>

#include "executor.h"
#include "executor_contract.h"
#include "reference.h"

namespace kelto::test {

template <class T>
auto bits_of(T v) {
    if constexpr (sizeof(T) == 8) return std::bit_cast<std::uint64_t>(v);
    else return std::bit_cast<std::uint32_t>(v);
}

template <class T>
void check_butterfly(const ExecutorHandle<T>& ex, std::size_t n, Reference<T> ref) {
    ASSERT_TRUE(ex);
    SCOPED_TRACE("length " + std::to_string(n));
    EXPECT_EQ(ex->length(), n);
    EXPECT_EQ(ex->scratch_length(), 0u);
    check_transform<T>(ex, ref, 3);
    check_argument_errors<T>(ex);

    for (std::size_t blocks = 1; blocks <= 9; ++blocks) {
        SCOPED_TRACE("blocks " + std::to_string(blocks));
        const auto batch = random_signal<T>(blocks * n, 100 + unsigned(blocks));
        std::vector<T> singles;
        for (std::size_t b = 0; b < blocks; ++b) {
            std::vector<T> one(batch.begin() + b * n, batch.begin() + (b + 1) * n);
            const auto want = ref(one);
            ASSERT_TRUE(ex->execute(one));
            EXPECT_LE(max_rel_error(one, want), tolerance<T>(n));
            singles.insert(singles.end(), one.begin(), one.end());
        }
        auto in_place = batch;
        ASSERT_TRUE(ex->execute(in_place));
        EXPECT_TRUE(same_bits(in_place, singles)) << "batched in place differs from single blocks";
        std::vector<T> out(batch.size(), T(-3));
        ASSERT_TRUE(ex->execute_out_of_place(batch, out));
        EXPECT_TRUE(same_bits(out, singles)) << "batched out of place differs from single blocks";
    }
}

// One block with x[at] = 1 and zeros elsewhere, transformed in place.
template <class T>
std::vector<T> impulse_response(const ExecutorHandle<T>& ex, std::size_t at) {
    std::vector<T> x(ex->length(), T(0));
    x[at] = T(1);
    EXPECT_TRUE(ex->execute(x));
    return x;
}

}  // namespace kelto::test
