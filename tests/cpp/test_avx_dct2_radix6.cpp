// The radix-6 DCT-II step on an AVX2/FMA processor: the constructor builds the
// vectorised radix-2 step over the vectorised radix-3 steps of both kinds
// (DCT-II and DCT-IV), it stays within rounding of the portable steps over
// the same inner executors, its error does not grow along a chain of radix-6
// steps, and a radix-3 table that cannot be allocated gives its OutOfMemory
// with both inner executors released. Skipped where the processor lacks
// AVX2/FMA.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "avx_test_support.h"
#include "cpu_features.h"
#include "executor_contract.h"
#include "inner_executors.h"
#include "planner.h"
#include "reference.h"
#include "type2/mixed_radix3q.h"
#include "type2/mixed_radix6.h"

namespace kelto {
namespace {

#define KELTO_NEED_AVX() KELTO_SKIP_WITHOUT_AVX("the vectorised radix 6")

template <class T>
class AvxRadix6Test : public ::testing::Test {};
using SampleTypes = ::testing::Types<float, double>;
TYPED_TEST_SUITE(AvxRadix6Test, SampleTypes);

template <class T>
std::string suffix() {
    return std::is_same_v<T, float> ? "F" : "D";
}

// The head of the vectorised radix-6 tree of length n.
template <class T>
std::string twin_head(std::uint64_t n) {
    return "AvxDct2MixedRadix2(" + std::to_string(n) + "; AvxDct2MixedRadix3" + suffix<T>() + "(" +
           std::to_string(n / 2) + "; ";
}

template <class T>
ExecutorHandle<T> planned(std::uint64_t n) {
    return test::ok(plan_dct2<T>(n), n);
}
template <class T>
ExecutorHandle<T> planned4(std::uint64_t n) {
    return test::ok(plan_dct4<T>(n), n);
}

// Six times 1 .. 17 (whole and partial vector groups) and longer ones; three
// blocks in one call against the portable steps over the same inner
// executors.
TYPED_TEST(AvxRadix6Test, StaysWithinRoundingOfThePortableSteps) {
    KELTO_NEED_AVX();
    using T = TypeParam;
    for (std::uint64_t m : {1u, 2u, 3u, 4u, 5u, 7u, 8u, 9u, 16u, 17u, 170u, 1024u, 4097u}) {
        const std::uint64_t n = 6 * m;
        SCOPED_TRACE(n);
        const auto even = planned<T>(m);
        const auto odd = planned4<T>(m);
        auto chosen = make_dct2_mixed_radix6<T>(n, even, odd);
        auto portable = make_portable_dct2_mixed_radix6<T>(n, even, odd);
        ASSERT_TRUE(chosen && portable);
        EXPECT_TRUE((*chosen)->describe().starts_with(twin_head<T>(n))) << (*chosen)->describe();
        EXPECT_TRUE((*portable)->describe().starts_with("Dct2MixedRadix2(" + std::to_string(n) + "; Dct2MixedRadix3q("))
            << (*portable)->describe();

        const auto x = test::random_signal<T>(3 * n, 11);
        auto a = x, c = x;
        ASSERT_TRUE((*chosen)->execute(a));
        ASSERT_TRUE((*portable)->execute(c));
        for (std::size_t k = 0; k < 3; ++k) {
            const std::vector<T> got(a.begin() + k * n, a.begin() + (k + 1) * n);
            const std::vector<test::Ld> want(c.begin() + k * n, c.begin() + (k + 1) * n);
            EXPECT_LE(test::max_rel_error(got, want), test::tolerance<T>(n)) << "block " << k;
        }
    }
}

// 6^5 as five radix-6 steps over the identity: every level is the twin and the
// values stay within the reference tolerance.
TYPED_TEST(AvxRadix6Test, ChainOfRadix6StepsMatchesTheReference) {
    KELTO_NEED_AVX();
    using T = TypeParam;
    ExecutorHandle<T> ex = planned<T>(1);
    std::uint64_t n = 1;
    for (int level = 0; level < 5; ++level) {
        auto next = make_dct2_mixed_radix6<T>(6 * n, ex, planned4<T>(n));
        ASSERT_TRUE(next);
        ex = *next;
        n *= 6;
    }
    EXPECT_TRUE(ex->describe().starts_with(twin_head<T>(7776) + twin_head<T>(1296))) << ex->describe();
    test::check_transform<T>(ex, &test::ref_dct2<T>);
}

// A radix-3 table too large for memory: the error of the radix-3 DCT-II step
// built alone, and both inner executors released.
TYPED_TEST(AvxRadix6Test, HugeTablesGiveTheRadix3OutOfMemory) {
    KELTO_NEED_AVX();
    using T = TypeParam;
    for (std::uint64_t m : {std::uint64_t{1} << 58, (std::uint64_t{1} << 60) + 3}) {
        SCOPED_TRACE(m);
        const auto alone = make_dct2_mixed_radix3<T>(3 * m, test::direct_dct2<T>(m));
        ASSERT_FALSE(alone);
        auto even = test::direct_dct2<T>(m);
        auto odd = test::direct_dct4<T>(m);
        std::weak_ptr<const DctExecutor<T>> watch_even = even, watch_odd = odd;
        auto six = make_dct2_mixed_radix6<T>(6 * m, std::move(even), std::move(odd));
        ASSERT_FALSE(six);
        EXPECT_EQ(six.error(), alone.error());
        EXPECT_TRUE(watch_even.expired());
        EXPECT_TRUE(watch_odd.expired());
    }
}

}  // namespace
}  // namespace kelto
