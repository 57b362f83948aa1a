// The portable mixed-radix DCT-III steps: values over butterflies, FFT and
// nested inners, batches, impulses, errors, construction.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "dct3_cache.h"
#include "executor_contract.h"
#include "inner_executors.h"
#include "reference.h"
#include "type3/butterfly1.h"
#include "type3/fft.h"
#include "type3/mixed_radix3.h"
#include "type3/mixed_radix5.h"
#include "type3/mixed_radix7.h"
#include "type3/mixed_radix9.h"

namespace kelto {
namespace {

using test::ok;

// Typed fixture: every TYPED_TEST below runs once with float and once with double.
template <class T>
class Dct3MixedRadixTest : public ::testing::Test {};
using Precisions = ::testing::Types<float, double>;
TYPED_TEST_SUITE(Dct3MixedRadixTest, Precisions);

// Builds an inner of length n. Length 1 gets a new Butterfly1 executor, a length the cache holds
// reuses the cached executor, and any other length falls back to the FFT-based executor.
template <class T>
ExecutorHandle<T> dct3(std::uint64_t n) {
    if (n == 1) return std::make_shared<const Dct3Butterfly1<T>>();
    auto b = dct3_cached<T>(n);
    return b ? *b : ok(make_dct3_fft<T>(n));
}
template <class T>
ExecutorHandle<T> radix3(ExecutorHandle<T> inner) {
    return ok(make_dct3_mixed_radix3<T>(std::move(inner)));
}

TYPED_TEST(Dct3MixedRadixTest, Radix3MatchesDirectSumInEveryOperation) {
    using T = TypeParam;
    // Inners of length 1 and 2, two odd lengths, twice an odd length and a power of two.
    for (std::uint64_t m : {1u, 2u, 11u, 13u, 22u, 256u}) {
        const auto ex = radix3<T>(dct3<T>(m));
        EXPECT_EQ(ex->length(), 3 * m);
        // Scratch is one block of the outer length plus what the inner needs, so for m = 11 it is
        // 33 plus the inner's scratch_length().
        EXPECT_EQ(ex->scratch_length(), 3 * m + dct3<T>(m)->scratch_length());
        test::check_transform<T>(ex, &test::ref_dct3<T>);
        test::check_argument_errors<T>(ex);
    }
    // Three nested radix-3 steps over 4 give length 27 * 4 = 108.
    test::check_transform<T>(radix3<T>(radix3<T>(radix3<T>(dct3<T>(4)))), &test::ref_dct3<T>);
}

// x[0] = 1 gives 0.5 everywhere; x[M] = 1 gives cos(pi (2k+1) / 6): h, 0, -h,
// -h, 0, h, ... with period 6.
TYPED_TEST(Dct3MixedRadixTest, Radix3Impulses) {
    using T = TypeParam;
    const double eps = std::is_same_v<T, float> ? 4e-7 : 8e-16;
    for (std::uint64_t m : {11u, 64u}) {
        SCOPED_TRACE(m);
        const auto ex = radix3<T>(dct3<T>(m));
        const std::size_t n = 3 * m;
        std::vector<T> x(n, T(0));
        x[0] = T(1);
        ASSERT_TRUE(ex->execute(x));
        for (std::size_t k = 0; k < n; ++k) EXPECT_NEAR(x[k], 0.5, eps) << k;
        std::fill(x.begin(), x.end(), T(0));
        x[m] = T(1);
        ASSERT_TRUE(ex->execute(x));
        const double h = std::sqrt(3.0) / 2;
        // With N = 3m the argument pi (2k+1) m / (2N) reduces to pi (2k+1) / 6. So k = 0 gives
        // cos(pi/6) = h, k = 1 gives cos(pi/2) = 0 and k = 2 gives cos(5pi/6) = -h.
        const double pattern[6] = {h, 0, -h, -h, 0, h};
        for (std::size_t k = 0; k < n; ++k) EXPECT_NEAR(x[k], pattern[k % 6], eps) << k;
    }
}

TYPED_TEST(Dct3MixedRadixTest, InnerErrorIsReturnedUnchangedAndStopsAtItsBlock) {
    using T = TypeParam;
    const auto injected = DctError::fft_error("inner failed");
    // One inner call per block: after the single-block run and block 0, call 2.
    test::check_inner_error_stops<T>(radix3<T>(test::failing<T>(dct3<T>(8), 2, injected)), injected);
}

TYPED_TEST(Dct3MixedRadixTest, ConstructionRejectsWhatItCannotServe) {
    using T = TypeParam;
    // An inner of length 0 is refused with a Panic exception, not with an error value.
    EXPECT_THROW((void)make_dct3_mixed_radix3<T>(test::direct_dct2<T>(0)), Panic);
    // 2^63 * 3 does not fit in 64 bits, so construction reports size_overflow with the inner
    // length and the radix.
    const std::uint64_t big = std::uint64_t{1} << 63;
    auto r = make_dct3_mixed_radix3<T>(test::direct_dct2<T>(big));
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error(), DctError::size_overflow(big, 3));
    // 3 * 2^60 fits in 64 bits but cannot be allocated; the error carries the inner length 2^60,
    // not the product.
    const std::uint64_t huge = std::uint64_t{1} << 60;
    r = make_dct3_mixed_radix3<T>(test::direct_dct2<T>(huge));
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error(), DctError::out_of_memory(huge));
}

template <class T>
PlanResult<T> make_radix(std::uint64_t p, ExecutorHandle<T> inner) {
    switch (p) {
        case 5: return make_dct3_mixed_radix5<T>(std::move(inner));
        case 7: return make_dct3_mixed_radix7<T>(std::move(inner));
        default: return make_dct3_mixed_radix9<T>(std::move(inner));
    }
}

TYPED_TEST(Dct3MixedRadixTest, OddRadicesMatchDirectSumInEveryOperation) {
    using T = TypeParam;
    // The inner length is 1, equal to the radix, sharing a factor with it (9 over 3), or unrelated
    // to it (5 over 200, 9 over 16).
    const std::pair<std::uint64_t, std::uint64_t> cases[] = {{5, 1}, {5, 5}, {5, 200}, {7, 1}, {7, 7}, {7, 3},
                                                             {9, 1}, {9, 3}, {9, 5}, {9, 7}, {9, 16}};
    for (const auto& [p, m] : cases) {
        SCOPED_TRACE("radix " + std::to_string(p) + " over " + std::to_string(m));
        const auto inner = dct3<T>(m);
        const auto ex = ok(make_radix<T>(p, inner));
        EXPECT_EQ(ex->length(), p * m);
        EXPECT_EQ(ex->scratch_length(), p * m + inner->scratch_length());
        test::check_transform<T>(ex, &test::ref_dct3<T>);
        test::check_argument_errors<T>(ex);
    }
    // Over a scratch-taking FFT inner and nested.
    test::check_transform<T>(ok(make_radix<T>(7, ok(make_dct3_fft<T>(17)))), &test::ref_dct3<T>);
    // Radix 5 over radix 9 over 4 gives length 5 * 9 * 4 = 180.
    test::check_transform<T>(ok(make_radix<T>(5, ok(make_radix<T>(9, dct3<T>(4))))), &test::ref_dct3<T>);
}

// x[0] = 1 gives 0.5 everywhere; x[1] = 1 the cosines of (2k+1) pi / 2N.
TYPED_TEST(Dct3MixedRadixTest, OddRadixImpulses) {
    using T = TypeParam;
    const double eps = std::is_same_v<T, float> ? 6e-7 : 1e-15;
    for (std::uint64_t p : {5u, 7u, 9u}) {
        // n = 8p gives lengths 40, 56 and 72.
        const std::size_t n = p * 8;
        SCOPED_TRACE(n);
        const auto ex = ok(make_radix<T>(p, dct3<T>(8)));
        std::vector<T> x(n, T(0));
        x[0] = T(1);
        ASSERT_TRUE(ex->execute(x));
        for (std::size_t k = 0; k < n; ++k) EXPECT_NEAR(x[k], 0.5, eps) << k;
        std::fill(x.begin(), x.end(), T(0));
        x[1] = T(1);
        ASSERT_TRUE(ex->execute(x));
        // For n = 40 and k = 0 the expected value is cos(pi/80).
        for (std::size_t k = 0; k < n; ++k)
            EXPECT_NEAR(x[k], std::cos(M_PI * static_cast<double>(2 * k + 1) / static_cast<double>(2 * n)), eps) << k;
    }
}

TYPED_TEST(Dct3MixedRadixTest, OddRadixInnerErrorAndConstruction) {
    using T = TypeParam;
    const auto injected = DctError::fft_error("inner failed");
    for (std::uint64_t p : {5u, 7u, 9u}) {
        SCOPED_TRACE(p);
        // The injection is the same as for radix 3: the wrapped inner fails on call 2.
        test::check_inner_error_stops<T>(ok(make_radix<T>(p, test::failing<T>(dct3<T>(4), 2, injected))), injected);
        EXPECT_THROW((void)make_radix<T>(p, test::direct_dct2<T>(0)), Panic);
        // p * 2^62 exceeds 64 bits for each p in 5, 7 and 9, which gives size_overflow(big, p).
        const std::uint64_t big = std::uint64_t{1} << 62;
        auto r = make_radix<T>(p, test::direct_dct2<T>(big));
        ASSERT_FALSE(r);
        EXPECT_EQ(r.error(), DctError::size_overflow(big, p));
        // p * 2^58 fits in 64 bits, but the allocation fails. The reported size is (p / 2) * 2^58
        // with integer division, so 2, 3 and 4 times 2^58 for p = 5, 7 and 9.
        const std::uint64_t huge = std::uint64_t{1} << 58;
        r = make_radix<T>(p, test::direct_dct2<T>(huge));
        ASSERT_FALSE(r);
        EXPECT_EQ(r.error(), DctError::out_of_memory((p / 2) * huge));
    }
}

// Row e of the radix-9 table over 45 holds (cos, sin) of pi i (8 - 2e) / 90.
TYPED_TEST(Dct3MixedRadixTest, TwiddleTableRows) {
    using T = TypeParam;
    auto t = type3_twiddles<T>(9, 45);
    ASSERT_TRUE(t);
    // The loop below reads the 20 entries as 4 rows of 5, with row e starting at e * 5.
    ASSERT_EQ(t->size(), 20u);
    for (std::size_t e = 0; e < 4; ++e)
        for (std::size_t i = 0; i < 5; ++i) {
            // For e = 0 and i = 1 the angle is 8 pi / 90; row 3 uses 2 pi i / 90.
            const double a = M_PI * static_cast<double>(i * (8 - 2 * e)) / 90.0;
            const double eps = std::is_same_v<T, float> ? 6e-8 : 2e-16;
            EXPECT_NEAR((*t)[e * 5 + i].re, std::cos(a), eps) << e << " " << i;
            EXPECT_NEAR((*t)[e * 5 + i].im, std::sin(a), eps) << e << " " << i;
        }
    // Radix 5 over length 4 yields an empty table, and the call still succeeds.
    auto empty = type3_twiddles<T>(5, 4);
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->size(), 0u);
}

}  // namespace
}  // namespace kelto
