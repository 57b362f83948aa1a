// DCT-VII butterflies of lengths 2, 3, 4 and 8: accuracy, batching and
// in-place/out-of-place agreement to the bit, constants narrowed from f64,
// exact impulse responses, and the planner's choices.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "butterfly_checks.h"
#include "planner.h"
#include "reference.h"
#include "trig.h"
#include "type7/dct7_butterfly2.h"
#include "type7/dct7_butterfly3.h"
#include "type7/dct7_butterfly4.h"
#include "type7/dct7_butterfly8.h"
#include "type7/dct_fft.h"

namespace kelto {
namespace {

using test::is_a;
using test::impulse_response;
using test::ref_dct7;

template <class T>
class Dct7ButterflyTest : public ::testing::Test {};
using Precisions = ::testing::Types<float, double>;
TYPED_TEST_SUITE(Dct7ButterflyTest, Precisions);

// These are the lengths with fixed kernels; the other lengths tested below go to the FFT-based
// executor.
constexpr std::uint64_t kLengths[] = {2, 3, 4, 8};

template <class T>
std::vector<T> twiddles_of(const ExecutorHandle<T>& h) {
    // Collects the stored constants from whichever of the four butterfly types the handle holds.
    return test::twiddles_of<T, Dct7Butterfly2, Dct7Butterfly3, Dct7Butterfly4, Dct7Butterfly8>(h);
}

TYPED_TEST(Dct7ButterflyTest, PlannedButterfliesMatchTheReferenceInEveryBatch) {
    using T = TypeParam;
    test::check_planned_butterflies<T>([](std::uint64_t n) { return plan_dct7<T>(n); }, kLengths, &ref_dct7<T>);
}

TYPED_TEST(Dct7ButterflyTest, PlannerChoosesTheFixedKernelsOnlyForTheirLengths) {
    using T = TypeParam;
    // The result is dereferenced unchecked, so this is only used for lengths that plan
    // successfully.
    auto h = [](std::uint64_t n) { return *plan_dct7<T>(n); };
    EXPECT_TRUE((is_a<T, Dct7Butterfly2>(h(2))));
    EXPECT_TRUE((is_a<T, Dct7Butterfly3>(h(3))));
    EXPECT_TRUE((is_a<T, Dct7Butterfly4>(h(4))));
    EXPECT_TRUE((is_a<T, Dct7Butterfly8>(h(8))));
    // Each planner call builds a fresh executor, so two plans of the same length are distinct
    // objects.
    for (std::uint64_t n : kLengths) EXPECT_NE(h(n).get(), h(n).get()) << n;
    // Lengths next to the fixed ones, including 1, must fall back to Dct7Fft.
    for (std::uint64_t n : {1u, 5u, 6u, 7u, 9u, 16u}) EXPECT_TRUE((is_a<T, Dct7Fft>(h(n)))) << n;
    EXPECT_FALSE(plan_dct7<T>(0));
}

TYPED_TEST(Dct7ButterflyTest, ConstantsAreF64CosinesNarrowed) {
    using T = TypeParam;
    for (std::uint64_t n : kLengths) {
        const auto tw = twiddles_of<T>(*plan_dct7<T>(n));
        ASSERT_EQ(tw.size(), n - 1) << n;
        // Entry j must exactly equal cospi((j+1)/(2n−1)) computed in double and then narrowed. For
        // n = 4 these are cospi(1/7), cospi(2/7) and cospi(3/7).
        for (std::size_t j = 0; j < n - 1; ++j)
            EXPECT_EQ(tw[j], T(cospi(double(j + 1) / double(2 * n - 1)))) << n << " " << j;
    }
    // The factory and the planner must store identical constants for length 8.
    EXPECT_EQ(twiddles_of<T>(make_dct7_butterfly8<T>()), twiddles_of<T>(*plan_dct7<T>(8)));
}

// An impulse at x_n gives, bit for bit, the coefficient of the definition:
// one half for n = 0, else +-1 or a stored cosine with its sign.
TYPED_TEST(Dct7ButterflyTest, ImpulsesGiveTheStoredCoefficients) {
    using T = TypeParam;
    for (std::uint64_t n : kLengths) {
        auto ex = *plan_dct7<T>(n);
        const auto tw = twiddles_of<T>(ex);
        // With m = 2n−1, the coefficient of input at in output k is cos(π·at·(2k+1)/m). The angle
        // is reduced modulo 2π and folded into [0, π]. It is then mapped to 1, −1, a stored
        // cosine, or the negated cosine of the mirrored angle.
        const long long m = 2 * static_cast<long long>(n) - 1;
        for (std::size_t at = 0; at < n; ++at) {
            const auto y = impulse_response<T>(ex, at);
            for (std::size_t k = 0; k < n; ++k) {
                SCOPED_TRACE("length " + std::to_string(n) + " input " + std::to_string(at) + " output " +
                             std::to_string(k));
                if (at == 0) {
                    EXPECT_EQ(y[k], T(0.5));
                    continue;
                }
                long long r = static_cast<long long>(at * (2 * k + 1)) % (2 * m);
                // For n = 2, m = 3: at = 1 and k = 1 give r = 3 = m, so −1. at = 1 and k = 0 give
                // r = 1 with 2r < m, so tw[0] = cospi(1/3).
                if (r > m) r = 2 * m - r;
                T want;
                if (r == 0) want = T(1);
                else if (r == m) want = T(-1);
                else if (2 * r < m) want = tw[r - 1];
                else want = -tw[m - r - 1];
                EXPECT_EQ(test::bits_of(y[k]), test::bits_of(want));
            }
        }
    }
}

TYPED_TEST(Dct7ButterflyTest, LastOutputIsTheAlternatingSum) {
    using T = TypeParam;
    for (std::uint64_t n : kLengths) {
        std::vector<T> x(n);
        // In the last output every input at ≥ 1 has coefficient cos(π·at) = ±1, and x0 has ½. The
        // output is therefore x0/2 plus the alternating sum, and x0 = 3 starts it at 3/2.
        T want = T(3) / T(2);
        x[0] = T(3);
        for (std::size_t i = 1; i < n; ++i) {
            // The inputs are small integers, (7i mod 11) − 5, so the expected sum is exact and can
            // be compared with EXPECT_EQ.
            x[i] = T(int(i * 7 % 11) - 5);
            want += (i % 2 == 0 ? x[i] : -x[i]);
        }
        ASSERT_TRUE((*plan_dct7<T>(n))->execute(x));
        EXPECT_EQ(x[n - 1], want) << n;
    }
}

TYPED_TEST(Dct7ButterflyTest, Length8FoldsPairsBeforeMultiplying) {
    using T = TypeParam;
    auto ex = make_dct7_butterfly8<T>();
    auto base = test::random_signal<T>(8, 5);
    // Short dyadic values, so that the shifts below are exact.
    base[1] = T(0.25);
    base[4] = T(-0.375);
    base[2] = T(0.5);
    base[7] = T(0.125);
    auto shifted = base;
    // In outputs 1 and 4 the coefficients of x1 and x4 are opposite, as are those of x2 and x7;
    // for output 1, x1 has cos(π/5) and x4 has cos(4π/5) = −cos(π/5). Equal shifts leave the bits
    // unchanged only if the kernel subtracts each pair before multiplying.
    shifted[1] += T(4);
    shifted[4] += T(4);
    shifted[2] -= T(8);
    shifted[7] -= T(8);
    auto a = base;
    auto b = shifted;
    ASSERT_TRUE(ex->execute(a));
    ASSERT_TRUE(ex->execute(b));
    EXPECT_EQ(test::bits_of(a[1]), test::bits_of(b[1]));
    EXPECT_EQ(test::bits_of(a[4]), test::bits_of(b[4]));
}

TEST(Dct7ButterflyPrecision, F32ImpulseResponsesAreTheF64OnesNarrowed) {
    // For every kernel length, the f32 impulse responses must be exactly the f64 ones narrowed to
    // float.
    for (std::uint64_t n : kLengths)
        test::check_f32_impulses_are_f64_narrowed(*plan_dct7<float>(n), *plan_dct7<double>(n));
}

}  // namespace
}  // namespace kelto
