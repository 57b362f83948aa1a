// DCT-I butterflies of lengths 2 to 9 and 17: accuracy, batching and
// in-place/out-of-place agreement to the bit, their constants, the exact
// values the folded kernels give, and the planner's choices.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <algorithm>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

#include "butterfly_checks.h"
#include "planner.h"
#include "reference.h"
#include "trig.h"
#include "type1/butterfly17.h"
#include "type1/butterfly2.h"
#include "type1/butterfly3.h"
#include "type1/butterfly4.h"
#include "type1/butterfly5.h"
#include "type1/butterfly6.h"
#include "type1/butterfly7.h"
#include "type1/butterfly8.h"
#include "type1/butterfly9.h"
#include "type1/split_radix.h"

namespace kelto {
namespace {

using test::is_a;
using test::bits_of;
using test::Ld;
using test::impulse_response;
using test::ref_dct1;

// Empty typed fixture, so each test runs for float and double.
template <class T>
class Dct1ButterflyTest : public ::testing::Test {};
using Precisions = ::testing::Types<float, double>;
TYPED_TEST_SUITE(Dct1ButterflyTest, Precisions);

// The lengths the planner serves with fixed kernels.
constexpr std::uint64_t kLengths[] = {2, 3, 4, 5, 6, 7, 8, 9, 17};

TYPED_TEST(Dct1ButterflyTest, PlannedButterfliesMatchTheReferenceInEveryBatch) {
    using T = TypeParam;
    test::check_planned_butterflies<T>([](std::uint64_t n) { return plan_dct1<T>(n); }, kLengths, &ref_dct1<T>);
}

TYPED_TEST(Dct1ButterflyTest, PlannerBuildsTheFixedKernelsAnewEachTime) {
    using T = TypeParam;
    auto h = [](std::uint64_t n) { return *plan_dct1<T>(n); };
    EXPECT_TRUE((is_a<T, Dct1Butterfly2>(h(2))));
    EXPECT_TRUE((is_a<T, Dct1Butterfly3>(h(3))));
    EXPECT_TRUE((is_a<T, Dct1Butterfly4>(h(4))));
    EXPECT_TRUE((is_a<T, Dct1Butterfly5>(h(5))));
    EXPECT_TRUE((is_a<T, Dct1Butterfly6>(h(6))));
    EXPECT_TRUE((is_a<T, Dct1Butterfly7>(h(7))));
    EXPECT_TRUE((is_a<T, Dct1Butterfly8>(h(8))));
    EXPECT_TRUE((is_a<T, Dct1Butterfly9>(h(9))));
    EXPECT_TRUE((is_a<T, Dct1Butterfly17>(h(17))));
    // Two plans of the same length are distinct objects, so the planner does not return a shared
    // instance.
    for (std::uint64_t n : kLengths) EXPECT_NE(h(n).get(), h(n).get()) << n;
    // Odd lengths around the fixed ones go through split radix over them.
    for (std::uint64_t n : {11u, 13u, 15u, 33u}) {
        auto plan = plan_dct1<T>(n);
        ASSERT_TRUE(plan) << n;
        EXPECT_TRUE((is_a<T, Dct1SplitRadix>(*plan))) << n;
        auto x = test::random_signal<T>(n, 7);
        const auto want = ref_dct1(x);
        ASSERT_TRUE((*plan)->execute(x));
        EXPECT_LE(test::max_rel_error(x, want), test::tolerance<T>(n)) << n;
    }
}

TYPED_TEST(Dct1ButterflyTest, ConstantsComeFromTheirOwnPrecision) {
    using T = TypeParam;
    auto six = std::dynamic_pointer_cast<const Dct1Butterfly6<T>>(*plan_dct1<T>(6));
    ASSERT_TRUE(six);
    // The twiddles must equal the double literals rounded to T. A float kernel that rounded some
    // other value would fail.
    EXPECT_EQ(six->twiddles()[0], T(1.618033988749895));
    EXPECT_EQ(six->twiddles()[1], T(0.6180339887498949));

    // Doubling is exact in binary floating point, so twice(v) has no rounding error of its own.
    // The twiddles must therefore equal 2 * cospi rounded once in T.
    auto twice = [](T v) { return v + v; };
    auto eight = std::dynamic_pointer_cast<const Dct1Butterfly8<T>>(make_dct1_butterfly8<T>());
    ASSERT_TRUE(eight);
    for (int k = 0; k < 4; ++k) EXPECT_EQ(eight->twiddles()[k], twice(cospi(T(k + 1) / T(7)))) << k;
    // For k = 3 the entry is twice cospi(4/7), which must come out below zero.
    EXPECT_LT(eight->twiddles()[3], T(0));

    auto nine = std::dynamic_pointer_cast<const Dct1Butterfly9<T>>(*plan_dct1<T>(9));
    ASSERT_TRUE(nine);
    EXPECT_EQ(nine->twiddles()[0], twice(cospi(T(1) / T(8))));
    EXPECT_EQ(nine->twiddles()[1], twice(cospi(T(3) / T(8))));

    auto seventeen = std::dynamic_pointer_cast<const Dct1Butterfly17<T>>(make_dct1_butterfly17<T>());
    ASSERT_TRUE(seventeen);
    const int js[6] = {1, 2, 3, 5, 6, 7};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(seventeen->twiddles()[i], twice(cospi(T(js[i]) / T(16)))) << i;
}

TYPED_TEST(Dct1ButterflyTest, EndImpulsesAndConstantsGiveExactValues) {
    using T = TypeParam;
    // For each fixed length, an impulse at input 0 gives +1 at every output, and one at the last
    // input gives alternating +1 and -1, both exactly. All ones give 2(n - 1) at output 0, for
    // example 16 for n = 9.
    for (std::uint64_t n : kLengths) {
        SCOPED_TRACE("length " + std::to_string(n));
        auto ex = *plan_dct1<T>(n);
        const auto first = impulse_response<T>(ex, 0);
        const auto last = impulse_response<T>(ex, n - 1);
        for (std::size_t k = 0; k < n; ++k) {
            EXPECT_EQ(first[k], T(1)) << k;
            EXPECT_EQ(last[k], k % 2 == 0 ? T(1) : T(-1)) << k;
        }
        std::vector<T> ones(n, T(1));
        ASSERT_TRUE(ex->execute(ones));
        EXPECT_EQ(ones[0], T(2 * (n - 1)));
        for (std::size_t k = 1; k < n; ++k) {
            // Lengths 8 and 17 weigh their even outputs with rounded cosines
            // (length 8 keeps 2cos(4pi/7) and -2cos(3pi/7) apart), which
            // cancel only up to their rounding.
            if ((n == 8 || n == 17) && k % 2 == 0) EXPECT_NEAR(ones[k], T(0), 8 * std::numeric_limits<T>::epsilon()) << k;
            else EXPECT_EQ(ones[k], T(0)) << k;
        }
    }
}

TYPED_TEST(Dct1ButterflyTest, ShortLengthsUseOnlyTheirFoldedInputs) {
    using T = TypeParam;
    std::vector<T> two = {T(0.1), T(0.7)};
    ASSERT_TRUE((*plan_dct1<T>(2))->execute(two));
    // Length 2 is the plain sum and difference of its two inputs.
    EXPECT_EQ(two[0], T(0.1) + T(0.7));
    EXPECT_EQ(two[1], T(0.1) - T(0.7));
    std::vector<T> three = {T(0.3), T(1e30), T(0.1)};
    ASSERT_TRUE((*plan_dct1<T>(3))->execute(three));
    // Output 1 of length 3 is x0 - x2 only. The 1e30 middle input must not leak into it, even by
    // rounding.
    EXPECT_EQ(three[1], T(0.3) - T(0.1));
}

// Applying the transform twice must return 2(n - 1) times the input, for example 32 times for n =
// 17. The tolerance is four times the one-pass bound.
TYPED_TEST(Dct1ButterflyTest, AppliedTwiceReturnsTheScaledInput) {
    using T = TypeParam;
    for (std::uint64_t n : kLengths) {
        auto ex = *plan_dct1<T>(n);
        const auto x = test::random_signal<T>(n, 21);
        auto y = x;
        ASSERT_TRUE(ex->execute(y));
        ASSERT_TRUE(ex->execute(y));
        std::vector<Ld> want(n);
        for (std::size_t i = 0; i < n; ++i) want[i] = Ld(x[i]) * Ld(2 * (n - 1));
        EXPECT_LE(test::max_rel_error(y, want), 4 * test::tolerance<T>(n)) << n;
    }
}

TYPED_TEST(Dct1ButterflyTest, Length17MiddleAndSymmetricInputs) {
    using T = TypeParam;
    auto ex = make_dct1_butterfly17<T>();
    // An impulse at the middle of length 17 gives zero at odd outputs and +2 or -2 at even ones,
    // by k % 4.
    const auto mid = impulse_response<T>(ex, 8);
    for (std::size_t k = 0; k < 17; ++k) {
        if (k % 2 == 1) EXPECT_EQ(mid[k], T(0)) << k;
        else EXPECT_EQ(mid[k], k % 4 == 0 ? T(2) : T(-2)) << k;
    }
    auto c17 = std::dynamic_pointer_cast<const Dct1Butterfly17<T>>(ex);
    // Output 1 for an impulse at input 1 is the first twiddle itself, bit for bit.
    EXPECT_EQ(bits_of(impulse_response<T>(ex, 1)[1]), bits_of(c17->twiddles()[0]));

    const auto r = test::random_signal<T>(17, 9);
    std::vector<T> sym(17);
    std::vector<T> anti(17);
    for (std::size_t i = 0; i < 17; ++i) {
        // sym mirrors r about index 8. anti negates the mirror and puts 0 at the centre. sym must
        // give exact zeros at odd outputs, and anti at even ones.
        sym[i] = r[std::min(i, 16 - i)];
        anti[i] = i < 8 ? r[i] : i == 8 ? T(0) : -r[16 - i];
    }
    ASSERT_TRUE(ex->execute(sym));
    ASSERT_TRUE(ex->execute(anti));
    for (std::size_t k = 0; k < 17; ++k) EXPECT_EQ(k % 2 == 1 ? sym[k] : anti[k], T(0)) << k;

    std::vector<T> ones(17, T(1));
    ASSERT_TRUE(ex->execute(ones));
    // 2 * (17 - 1) = 32.
    EXPECT_EQ(ones[0], T(32));
    for (std::size_t k = 1; k < 17; k += 2) EXPECT_EQ(ones[k], T(0)) << k;
}

}  // namespace
}  // namespace kelto
