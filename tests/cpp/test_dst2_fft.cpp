// The FFT-based DST-II against the direct sum, its buffer contract and its
// planning errors.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <vector>

#include "executor_contract.h"
#include "reference.h"
#include "type2/dst_fft.h"

namespace kelto {
namespace {

template <class T>
class Dst2FftTest : public ::testing::Test {};
using Precisions = ::testing::Types<float, double>;
TYPED_TEST_SUITE(Dst2FftTest, Precisions);

// Logs a planning failure with its message and returns null, so a following ASSERT_TRUE stops the
// test.
template <class T>
ExecutorHandle<T> plan(std::uint64_t n) {
    auto p = make_dst2_fft<T>(n);
    if (!p) ADD_FAILURE() << "planning " << n << ": " << dct_error_message(p.error());
    return p ? *p : nullptr;
}

TYPED_TEST(Dst2FftTest, MatchesTheDirectSumAndKeepsTheBufferContract) {
    using T = TypeParam;
    for (std::uint64_t n = 1; n <= 64; ++n) {
        auto ex = plan<T>(n);
        ASSERT_TRUE(ex);
        EXPECT_EQ(ex->length(), n);
        EXPECT_EQ(ex->scratch_length(), 2 * n);  // the engine asks no scratch of its own
        test::check_transform<T>(ex, &test::ref_dst2<T>, static_cast<unsigned>(n));
    }
    // Primes, powers of two, smooth, 2 * prime, 4 * prime.
    for (std::uint64_t n : {97ull, 101ull, 128ull, 1000ull, 1009ull, 1024ull, 2018ull, 2310ull, 4036ull, 4099ull})
        test::check_transform<T>(plan<T>(n), &test::ref_dst2<T>, 3);
}

TYPED_TEST(Dst2FftTest, LengthOneIsTheIdentity) {
    using T = TypeParam;
    // Three samples run as three blocks of length 1, and each must come back with the same bits.
    std::vector<T> x = {T(0.375), T(-2.5), T(7)};
    const auto original = x;
    ASSERT_TRUE(plan<T>(1)->execute(x));
    EXPECT_TRUE(test::same_bits(x, original));
}

TYPED_TEST(Dst2FftTest, ArgumentErrorsComeInOrder) {
    using T = TypeParam;
    for (std::uint64_t n : {2ull, 11ull, 13ull, 41ull, 100ull}) {
        auto ex = plan<T>(n);
        test::check_argument_errors<T>(ex);
        // The short-scratch check uses the same 2n requirement.
        test::check_short_scratch_without_blocks<T>(ex, 2 * n);
    }
}

TYPED_TEST(Dst2FftTest, LengthsThatCannotBePlannedAreErrors) {
    using T = TypeParam;
    // Zero and these large powers of two fail with the CantCreateUnderlyingFft kind.
    for (std::uint64_t n : {std::uint64_t{0}, std::uint64_t{1} << 31, std::uint64_t{1} << 40}) {
        auto r = make_dst2_fft<T>(n);
        ASSERT_FALSE(r);
        EXPECT_EQ(r.error().kind, DctErrorKind::CantCreateUnderlyingFft) << n;
    }
    // From 2^63 up, planning stops earlier with a size overflow that carries n and 0.
    for (std::uint64_t n : {std::uint64_t{1} << 63, std::numeric_limits<std::uint64_t>::max()}) {
        auto r = make_dst2_fft<T>(n);
        ASSERT_FALSE(r);
        EXPECT_EQ(r.error(), DctError::size_overflow(n, 0));
    }
}

}  // namespace
}  // namespace kelto
