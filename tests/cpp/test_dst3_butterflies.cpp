// The portable DST-III butterflies of lengths 2, 3, 4 and 5 and their cells:
// values, impulses, signed zeros, errors.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "dst3_cache.h"
#include "executor_contract.h"
#include "reference.h"
#include "type3/dst3_butterfly2.h"
#include "type3/dst3_butterfly3.h"
#include "type3/dst3_butterfly4.h"
#include "type3/dst3_butterfly5.h"
#include "type3/dst3_butterfly8.h"
#include "type3/dst3_butterfly16.h"

namespace kelto {
namespace {

template <class T>
class Dst3ButterflyTest : public ::testing::Test {};
using Precisions = ::testing::Types<float, double>;
TYPED_TEST_SUITE(Dst3ButterflyTest, Precisions);

// A missing cache entry is recorded as a failure and returns null.
template <class T>
ExecutorHandle<T> cached(std::uint64_t n) {
    auto h = dst3_cached<T>(n);
    EXPECT_TRUE(h.has_value()) << n;
    return h ? *h : nullptr;
}

// Every length for which the cache is expected to hold a butterfly.
constexpr std::uint64_t kBuilt[] = {2, 3, 4, 5, 8, 16};

TYPED_TEST(Dst3ButterflyTest, MatchesDirectSumInEveryOperation) {
    using T = TypeParam;
    for (std::uint64_t n : kBuilt) {
        test::check_transform<T>(cached<T>(n), &test::ref_dst3<T>);
        test::check_argument_errors<T>(cached<T>(n));
    }
    EXPECT_TRUE(std::dynamic_pointer_cast<const Dst3Butterfly2<T>>(cached<T>(2)));
    EXPECT_TRUE(std::dynamic_pointer_cast<const Dst3Butterfly3<T>>(cached<T>(3)));
    EXPECT_TRUE(std::dynamic_pointer_cast<const Dst3Butterfly4<T>>(cached<T>(4)));
    EXPECT_TRUE(std::dynamic_pointer_cast<const Dst3Butterfly5<T>>(cached<T>(5)));
    EXPECT_TRUE(std::dynamic_pointer_cast<const Dst3Butterfly8<T>>(cached<T>(8)));
    EXPECT_TRUE(std::dynamic_pointer_cast<const Dst3Butterfly16<T>>(cached<T>(16)));
}

// x[N-1] = 1 gives +-1/2 exactly; x[0] = 1 gives the sines of (2k+1) pi / 2N.
TYPED_TEST(Dst3ButterflyTest, Impulses) {
    using T = TypeParam;
    // Tolerances of about one ulp at 1 in each precision.
    const double eps = std::is_same_v<T, float> ? 2e-7 : 4e-16;
    for (std::uint64_t n : kBuilt) {
        SCOPED_TRACE(n);
        std::vector<T> x(n, T(0));
        x[n - 1] = T(1);
        ASSERT_TRUE(cached<T>(n)->execute(x));
        // x[N-1] enters y_k with weight (-1)^k / 2, and this is checked exactly.
        for (std::size_t k = 0; k < n; ++k) EXPECT_EQ(x[k], k % 2 ? T(-0.5) : T(0.5)) << k;
        std::fill(x.begin(), x.end(), T(0));
        x[0] = T(1);
        ASSERT_TRUE(cached<T>(n)->execute(x));
        for (std::size_t k = 0; k < n; ++k)
            EXPECT_NEAR(x[k], std::sin(M_PI * static_cast<double>(2 * k + 1) / static_cast<double>(2 * n)), eps) << k;
    }
    // Length 2 from x[0]: both outputs are sqrt(1/2) itself.
    std::vector<T> x = {T(1), T(0)};
    ASSERT_TRUE(cached<T>(2)->execute(x));
    EXPECT_EQ(x[0], kSqrtHalf<T>);
    EXPECT_EQ(x[1], kSqrtHalf<T>);
}

// Zeros in: the odd outputs below N/2 of lengths 4, 8 and 16 come out as -0.
TYPED_TEST(Dst3ButterflyTest, SignedZeros) {
    using T = TypeParam;
    for (std::uint64_t n : kBuilt) {
        std::vector<T> x(n, T(0));
        ASSERT_TRUE(cached<T>(n)->execute(x));
        for (std::size_t k = 0; k < n; ++k) {
            // == holds for either sign of zero; the sign is checked separately.
            EXPECT_EQ(x[k], T(0));
            // For length 4 the negative zero is at k = 1; for 8 at k = 1 and 3; for 16 at k = 1,
            // 3, 5 and 7; lengths 2, 3 and 5 give +0 everywhere.
            EXPECT_EQ(std::signbit(x[k]), n % 4 == 0 && k % 2 == 1 && k < n / 2) << n << " " << k;
        }
    }
}

// y_1 of length 3 ignores x_1; y_2 of length 5 ignores x_1 and x_3.
TYPED_TEST(Dst3ButterflyTest, OutputsThatSkipInputs) {
    using T = TypeParam;
    // The 1e6 samples would swamp any output that used them. Traced for length 3: y_1 = -0.5/2 +
    // 0.25 sin(pi/2) + x_1 sin(pi) = -0.25 + 0.25 = 0.
    std::vector<T> a = {T(0.25), T(1e6), T(0.5)};
    ASSERT_TRUE(cached<T>(3)->execute(a));
    EXPECT_EQ(a[1], T(0));
    std::vector<T> b = {T(1), T(1e6), T(0.5), T(-1e6), T(3)};
    // For length 5, y_2 = 3/2 + 1 * sin(pi/2) + 0.5 * sin(3pi/2) = 1.5 + 1 - 0.5 = 2, with x_1 and
    // x_3 weighted by sin(pi) and sin(2pi).
    ASSERT_TRUE(cached<T>(5)->execute(b));
    EXPECT_EQ(b[2], T(2));
}

}  // namespace
}  // namespace kelto
