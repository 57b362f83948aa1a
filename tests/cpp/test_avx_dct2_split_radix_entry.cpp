// The allocating entry operations of the split-radix DCT-II executors that
// the constructor builds (the vectorised twin on AVX2/FMA processors): the
// scratch of S elements is allocated and cleared before any check, a size
// that cannot be allocated is `OutOfMemory(S)` with the kernel never
// entered, and the caller's scratch is checked by the kernel.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "butterfly_checks.h"
#include "dct2_cache.h"
#include "error.h"
#include "inner_executors.h"
#include "reference.h"
#include "type2/split_radix.h"

namespace kelto {
namespace {

using test::random_signal;
using test::same_bits;

template <class T>
ExecutorHandle<T> split_radix(std::uint64_t n, ExecutorHandle<T> half, ExecutorHandle<T> quarter) {
    auto ex = make_dct2_split_radix<T>(n, std::move(half), std::move(quarter));
    EXPECT_TRUE(ex.has_value());
    return *ex;
}

template <class T>
class Dct2SplitRadixEntry : public ::testing::Test {};
using Precisions = ::testing::Types<float, double>;
TYPED_TEST_SUITE(Dct2SplitRadixEntry, Precisions);

// A power of two, and 76, whose quarter of 19 ends in a partial vector in
// both precisions.
TYPED_TEST(Dct2SplitRadixEntry, AllocatingAndCallerScratchAgree) {
    using T = TypeParam;
    for (std::uint64_t n : {1024u, 76u}) {
        SCOPED_TRACE(n);
        // Inner executors with scratch of their own, so S = N + max of theirs.
        const auto ex = split_radix<T>(n, test::direct_dct2<T>(n / 2, 7), test::direct_dct2<T>(n / 4, 3));
        const std::uint64_t s = ex->scratch_length();
        ASSERT_EQ(s, n + 7u);

        const auto x = random_signal<T>(2 * n, 9);
        auto allocated = x;
        ASSERT_TRUE(ex->execute(allocated));
        for (std::size_t b = 0; b < 2; ++b)
            EXPECT_LE(test::max_rel_error(std::vector<T>(allocated.begin() + b * n, allocated.begin() + (b + 1) * n),
                                          test::ref_dct2(std::vector<T>(x.begin() + b * n, x.begin() + (b + 1) * n))),
                      test::tolerance<T>(n));
        auto given = x;
        std::vector<T> zeros(s, T(0));
        ASSERT_TRUE(ex->execute_with_scratch(given, zeros));
        EXPECT_TRUE(same_bits(given, allocated));
        std::vector<T> out(x.size());
        ASSERT_TRUE(ex->execute_out_of_place(x, out));
        EXPECT_TRUE(same_bits(out, allocated));

        std::vector<T> short_scratch(s - 1), buf = x;
        auto r = ex->execute_with_scratch(buf, short_scratch);
        ASSERT_FALSE(r);
        EXPECT_EQ(r.error(), DctError::invalid_scratch_size(s, s - 1));
        EXPECT_TRUE(same_bits(buf, x));

        std::vector<T> odd(n + 1, T(1));
        r = ex->execute(odd);
        ASSERT_FALSE(r);
        EXPECT_EQ(r.error(), DctError::invalid_size_multiplier(n + 1, n));
        std::vector<T> empty;
        EXPECT_TRUE(ex->execute(empty));
    }
}

// A scratch whose byte size cannot exist: `OutOfMemory(S)` comes first, even
// before the buffer's own length is looked at, and nothing is touched.
TYPED_TEST(Dct2SplitRadixEntry, UnallocatableScratchIsOutOfMemory) {
    using T = TypeParam;
    const std::uint64_t huge = std::uint64_t(1) << 62;
    const auto ex = split_radix<T>(1024, test::direct_dct2<T>(512, huge), test::direct_dct2<T>(256));
    const std::uint64_t s = ex->scratch_length();
    ASSERT_EQ(s, 1024 + huge);
    const auto x = random_signal<T>(1024, 2);
    for (std::size_t len : {std::size_t(1024), std::size_t(1025)}) {
        std::vector<T> buf(x.begin(), x.end());
        buf.resize(len, T(3));
        const auto before = buf;
        auto r = ex->execute(buf);
        ASSERT_FALSE(r);
        EXPECT_EQ(r.error(), DctError::out_of_memory(s));
        EXPECT_TRUE(same_bits(buf, before));
        std::vector<T> out(len, T(5));
        r = ex->execute_out_of_place(before, out);
        ASSERT_FALSE(r);
        EXPECT_EQ(r.error(), DctError::out_of_memory(s));
        EXPECT_TRUE(same_bits(out, std::vector<T>(len, T(5))));
    }
}

}  // namespace
}  // namespace kelto
