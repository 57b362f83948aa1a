// DST-VII butterflies of lengths 2 to 8 and 16: accuracy, batching and
// in-place/out-of-place agreement to the bit, constants narrowed from f64,
// exact impulse responses and shared products, and the planner's choices.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "butterfly_checks.h"
#include "planner.h"
#include "reference.h"
#include "trig.h"
#include "type7/dst7_butterfly16.h"
#include "type7/dst7_butterfly2.h"
#include "type7/dst7_butterfly3.h"
#include "type7/dst7_butterfly4.h"
#include "type7/dst7_butterfly5.h"
#include "type7/dst7_butterfly6.h"
#include "type7/dst7_butterfly7.h"
#include "type7/dst7_butterfly8.h"
#include "type7/dst_fft.h"

namespace kelto {
namespace {

using test::is_a;
using test::bits_of;
using test::impulse_response;
using test::ref_dst7;

template <class T>
class Dst7ButterflyTest : public ::testing::Test {};
using Precisions = ::testing::Types<float, double>;
TYPED_TEST_SUITE(Dst7ButterflyTest, Precisions);

constexpr std::uint64_t kLengths[] = {2, 3, 4, 5, 6, 7, 8, 16};

// Reads the stored constants of whichever listed kernel type the handle holds.
template <class T>
std::vector<T> twiddles_of(const ExecutorHandle<T>& h) {
    return test::twiddles_of<T, Dst7Butterfly2, Dst7Butterfly3, Dst7Butterfly4, Dst7Butterfly5, Dst7Butterfly6,
                             Dst7Butterfly7, Dst7Butterfly8, Dst7Butterfly16>(h);
}

TYPED_TEST(Dst7ButterflyTest, PlannedButterfliesMatchTheReferenceInEveryBatch) {
    using T = TypeParam;
    test::check_planned_butterflies<T>([](std::uint64_t n) { return plan_dst7<T>(n); }, kLengths, &ref_dst7<T>);
}

TYPED_TEST(Dst7ButterflyTest, PlannerChoosesTheFixedKernelsOnlyForTheirLengths) {
    using T = TypeParam;
    auto h = [](std::uint64_t n) { return *plan_dst7<T>(n); };
    EXPECT_TRUE((is_a<T, Dst7Butterfly2>(h(2))));
    EXPECT_TRUE((is_a<T, Dst7Butterfly3>(h(3))));
    EXPECT_TRUE((is_a<T, Dst7Butterfly4>(h(4))));
    EXPECT_TRUE((is_a<T, Dst7Butterfly5>(h(5))));
    EXPECT_TRUE((is_a<T, Dst7Butterfly6>(h(6))));
    EXPECT_TRUE((is_a<T, Dst7Butterfly7>(h(7))));
    EXPECT_TRUE((is_a<T, Dst7Butterfly8>(h(8))));
    EXPECT_TRUE((is_a<T, Dst7Butterfly16>(h(16))));
    // Each plan call returns a new executor, even for the fixed lengths.
    for (std::uint64_t n : kLengths) EXPECT_NE(h(n).get(), h(n).get()) << n;
    // Length 1 and lengths without a fixed kernel go to the FFT-based DST-VII; length 0 cannot be
    // planned.
    for (std::uint64_t n : {1u, 9u, 12u, 15u, 17u, 32u}) EXPECT_TRUE((is_a<T, Dst7Fft>(h(n)))) << n;
    EXPECT_FALSE(plan_dst7<T>(0));
}

TYPED_TEST(Dst7ButterflyTest, ConstantsAreF64SinesNarrowed) {
    using T = TypeParam;
    for (std::uint64_t n : kLengths) {
        const auto tw = twiddles_of<T>(*plan_dst7<T>(n));
        ASSERT_EQ(tw.size(), n) << n;
        for (std::size_t j = 0; j < n; ++j)
            EXPECT_EQ(tw[j], T(sinpi(double(j + 1) / double(2 * n + 1)))) << n << " " << j;
    }
}

// An impulse at x_n gives, bit for bit, the stored constant of each
// coefficient with its sign, or zero where the coefficient vanishes.
TYPED_TEST(Dst7ButterflyTest, ImpulsesGiveTheStoredCoefficients) {
    using T = TypeParam;
    for (std::uint64_t n : kLengths) {
        auto ex = *plan_dst7<T>(n);
        const auto tw = twiddles_of<T>(ex);
        const long long m = 2 * static_cast<long long>(n) + 1;
        for (std::size_t at = 0; at < n; ++at) {
            const auto y = impulse_response<T>(ex, at);
            for (std::size_t k = 0; k < n; ++k) {
                SCOPED_TRACE("length " + std::to_string(n) + " input " + std::to_string(at) + " output " +
                             std::to_string(k));
                // The weight of x_at in y_k is sin(pi (2k+1)(at+1)/m) with m = 2N+1, reduced here
                // modulo 2m.
                long long r = static_cast<long long>((2 * k + 1) * (at + 1)) % (2 * m);
                // Multiples of m make the sine zero; e.g. N = 4, at = 2, k = 1 gives r = 9 = m.
                if (r == 0 || r == m) {
                    EXPECT_EQ(y[k], T(0));
                    continue;
                }
                T sign = T(1);
                // Past m the sine changes sign: N = 4, at = 2, k = 2 gives 15, which is
                // -sin(6pi/9).
                if (r > m) {
                    sign = T(-1);
                    r -= m;
                }
                // Above N the angle folds back, since sin(pi r/m) = sin(pi (m-r)/m), at index m -
                // r - 1 = 2N - r; for r = 6 and N = 4 that is index 2.
                const long long j = r <= static_cast<long long>(n) ? r - 1 : 2 * static_cast<long long>(n) - r;
                EXPECT_EQ(bits_of(y[k]), bits_of(sign * tw[j]));
            }
        }
    }
}

TYPED_TEST(Dst7ButterflyTest, SharedProductsOfLengthsFourAndSeven) {
    using T = TypeParam;
    auto four = *plan_dst7<T>(4);
    const auto t4 = twiddles_of<T>(four);
    std::vector<T> x = {T(1), T(1), T(0), T(-1)};
    ASSERT_TRUE(four->execute(x));
    // After folding, all three nonzero inputs weigh y_1 by sin(pi/3) (angles 3, 6 and 12 ninths of
    // pi, the last with x = -1), so the kernel must give three times that constant to the bit.
    EXPECT_EQ(bits_of(x[1]), bits_of(T(3) * t4[2]));

    const T v = T(0.3);
    std::vector<T> only2 = {T(0), T(0), v, T(0)};
    ASSERT_TRUE(four->execute(only2));
    // With only x_2 set, the factor is 3: y_1 gets 9/9 of pi and so a zero, and the other outputs
    // fold to +-t4[2] v, each equal to one product.
    EXPECT_EQ(only2[1], T(0));
    EXPECT_EQ(only2[0], t4[2] * v);
    EXPECT_EQ(only2[3], t4[2] * v);
    EXPECT_EQ(only2[2], -(t4[2] * v));

    auto seven = *plan_dst7<T>(7);
    const auto t7 = twiddles_of<T>(seven);
    std::vector<T> only4(7, T(0));
    only4[4] = v;
    ASSERT_TRUE(seven->execute(only4));
    // At length 7, x_4 weighs outputs by 5(2k+1) modulo 30: 15 at k = 1 and 4 gives zero, 25 at k
    // = 2 and 5 gives -t7[4], and 5 at k = 0, 3 and 6 gives +t7[4].
    const T p = t7[4] * v;
    EXPECT_EQ(only4[1], T(0));
    EXPECT_EQ(only4[4], T(0));
    EXPECT_EQ(only4[2], -p);
    EXPECT_EQ(only4[5], -p);
    for (std::size_t k : {0u, 3u, 6u}) EXPECT_EQ(only4[k], p) << k;
}

TYPED_TEST(Dst7ButterflyTest, Length16ClassesMeetOnlyTheirOutputs) {
    using T = TypeParam;
    auto ex = make_dst7_butterfly16<T>();
    const auto tw = twiddles_of<T>(ex);
    // At length 16, x_10 weighs y_k by 11(2k+1) modulo 66, which depends only on (2k+1) mod 6: 1
    // gives tw[10], 3 gives 33 = m and so zero, and 5 gives 55, which folds to -tw[10].
    const auto y10 = impulse_response<T>(ex, 10);
    for (std::size_t k = 0; k < 16; ++k) {
        if (k % 3 == 1) EXPECT_EQ(y10[k], T(0)) << k;
        else EXPECT_EQ(y10[k], k % 3 == 0 ? tw[10] : -tw[10]) << k;
    }
    // y_5 has factor 11, and inputs 2, 5, 8, 11 and 14 multiply it by 3, 6, 9, 12 and 15, each
    // landing on 0 or 33 modulo 66.
    for (std::size_t at : {2u, 5u, 8u, 11u, 14u}) EXPECT_EQ(impulse_response<T>(ex, at)[5], T(0)) << at;
}

TEST(Dst7ButterflyPrecision, F32ImpulseResponsesAreTheF64OnesNarrowed) {
    // For every fixed length, the float impulse responses must equal the double ones narrowed.
    for (std::uint64_t n : kLengths)
        test::check_f32_impulses_are_f64_narrowed(*plan_dst7<float>(n), *plan_dst7<double>(n));
}

}  // namespace
}  // namespace kelto
