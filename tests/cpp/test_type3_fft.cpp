// The FFT-based DCT-III and DST-III against the direct sums, their buffer
// contract, the relation between the two, and their planning errors.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

#include "executor_contract.h"
#include "reference.h"
#include "type3/fft.h"
#include "dst3.h"

namespace kelto {
namespace {

using test::Ld;

template <class T>
class Type3FftTest : public ::testing::Test {};
using Precisions = ::testing::Types<float, double>;
TYPED_TEST_SUITE(Type3FftTest, Precisions);

template <class T>
struct Type3Case {
    const char* name;
    PlanResult<T> (*make)(std::uint64_t);
    std::vector<Ld> (*ref)(const std::vector<T>&);
};

template <class T>
std::vector<Type3Case<T>> both_kinds() {
    return {{"DCT-III", &make_dct3_fft<T>, &test::ref_dct3<T>}, {"DST-III", &make_dst3_fft<T>, &test::ref_dst3<T>}};
}

template <class T>
ExecutorHandle<T> plan(const Type3Case<T>& c, std::uint64_t n) {
    auto p = c.make(n);
    if (!p) ADD_FAILURE() << c.name << " planning " << n << ": " << dct_error_message(p.error());
    return p ? *p : nullptr;
}

// Short lengths (every fallback length the planners can hand over) and long,
// awkward ones: primes, powers of two, smooth, 2 * prime, 4 * prime.
const std::vector<std::uint64_t> kLongLengths = {97, 101, 127, 128, 256, 360, 1000, 1009, 1024, 2018, 2310, 4036, 4096, 4099};

TYPED_TEST(Type3FftTest, MatchDirectSumsAndKeepTheBufferContract) {
    using T = TypeParam;
    for (const auto& c : both_kinds<T>()) {
        SCOPED_TRACE(c.name);
        for (std::uint64_t n = 1; n <= 64; ++n) {
            auto ex = plan(c, n);
            ASSERT_TRUE(ex);
            EXPECT_EQ(ex->length(), n);
            EXPECT_EQ(ex->scratch_length(), 2 * n);  // the engine asks no scratch of its own
            test::check_transform<T>(ex, c.ref, static_cast<unsigned>(n));
        }
        for (std::uint64_t n : kLongLengths) test::check_transform<T>(plan(c, n), c.ref, 3);
    }
}

TYPED_TEST(Type3FftTest, ArgumentErrorsComeInOrder) {
    using T = TypeParam;
    for (const auto& c : both_kinds<T>()) {
        SCOPED_TRACE(c.name);
        for (std::uint64_t n : {2ull, 7ull, 17ull, 64ull}) {
            auto ex = plan(c, n);
            test::check_argument_errors<T>(ex);
            test::check_short_scratch_without_blocks<T>(ex, 2 * n);
        }
    }
}

TYPED_TEST(Type3FftTest, DctThreeEdgeCases) {
    using T = TypeParam;
    const Type3Case<T> c = both_kinds<T>()[0];
    // Length 1 halves its input.
    std::vector<T> one = {T(3.5), T(-1.25)};
    ASSERT_TRUE(plan(c, 1)->execute(one));
    EXPECT_EQ(one, (std::vector<T>{T(1.75), T(-0.625)}));
    // Length 2: x0/2 +- x1 sqrt(1/2).
    std::vector<T> two = {T(1), T(1)};
    ASSERT_TRUE(plan(c, 2)->execute(two));
    EXPECT_NEAR(two[0], 0.5 + std::sqrt(0.5), 4 * std::numeric_limits<T>::epsilon());
    EXPECT_NEAR(two[1], 0.5 - std::sqrt(0.5), 4 * std::numeric_limits<T>::epsilon());
    // The first input counts half: an impulse there is 1/2 everywhere, exactly.
    for (std::uint64_t n : {5ull, 17ull, 30ull}) {
        std::vector<T> x(n, T(0));
        x[0] = T(1);
        ASSERT_TRUE(plan(c, n)->execute(x));
        for (std::uint64_t k = 0; k < n; ++k) EXPECT_EQ(x[k], T(0.5)) << "n = " << n << ", k = " << k;
    }
}

TYPED_TEST(Type3FftTest, DstThreeIsTheDctThreeOfTheReversedBlockWithOddOutputsFlipped) {
    using T = TypeParam;
    const auto kinds = both_kinds<T>();
    // Exact to the bit, zeros included: the odd outputs are sign flips, so a
    // zero comes out with its sign bit set.
    for (std::uint64_t n : {1ull, 2ull, 6ull, 7ull, 17ull, 33ull, 100ull}) {
        SCOPED_TRACE("n = " + std::to_string(n));
        for (bool zeros : {false, true}) {
            auto x = zeros ? std::vector<T>(n, T(0)) : test::random_signal<T>(n, 9);
            std::vector<T> reversed(x.rbegin(), x.rend());
            ASSERT_TRUE(plan(kinds[1], n)->execute(x));
            ASSERT_TRUE(plan(kinds[0], n)->execute(reversed));
            for (std::uint64_t k = 0; k < n; ++k) {
                const T want = k % 2 == 0 ? reversed[k] : -reversed[k];
                EXPECT_EQ(std::signbit(x[k]), std::signbit(want)) << "k = " << k;
                EXPECT_EQ(x[k], want) << "k = " << k;
            }
        }
    }
    // The last input counts half with alternating sign; the first gives the
    // quarter-wave sines.
    const std::uint64_t n = 7;
    std::vector<T> last(n, T(0));
    last[n - 1] = T(1);
    ASSERT_TRUE(plan(kinds[1], n)->execute(last));
    for (std::uint64_t k = 0; k < n; ++k) EXPECT_NEAR(last[k], k % 2 == 0 ? 0.5 : -0.5, 1e-6);
    std::vector<T> first(n, T(0));
    first[0] = T(1);
    ASSERT_TRUE(plan(kinds[1], n)->execute(first));
    for (std::uint64_t k = 0; k < n; ++k)
        EXPECT_NEAR(first[k], std::sin(M_PI * static_cast<double>(2 * k + 1) / (2.0 * n)), 1e-6);
}

TYPED_TEST(Type3FftTest, LengthsThatCannotBePlannedAreErrors) {
    using T = TypeParam;
    for (const auto& c : both_kinds<T>()) {
        SCOPED_TRACE(c.name);
        // Zero and lengths beyond the engine: its refusal, unchanged.
        for (std::uint64_t n : {0ull, (1ull << 31), (1ull << 40)}) {
            auto r = c.make(n);
            ASSERT_FALSE(r);
            EXPECT_EQ(r.error().kind, DctErrorKind::CantCreateUnderlyingFft) << n;
        }
        // A scratch that cannot be counted is refused before the engine is asked.
        for (std::uint64_t n : {std::uint64_t{1} << 63, std::numeric_limits<std::uint64_t>::max()}) {
            auto r = c.make(n);
            ASSERT_FALSE(r);
            EXPECT_EQ(r.error(), DctError::size_overflow(n, 0));
        }
    }
}

}  // namespace
}  // namespace kelto
