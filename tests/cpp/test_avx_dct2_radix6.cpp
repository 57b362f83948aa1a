// The AVX2/FMA radix-6 DCT-II step beside the portable one: the DCT-II
// constructor builds it on an AVX2/FMA processor, it stays within rounding of
// the portable step over the same inner executors (both run the
// sums-and-differences scheme; only the fused sum butterfly rounds
// differently), its error does not grow along a chain of radix-6 steps, and a
// table that cannot be allocated gives the portable step's OutOfMemory.
// Skipped where the processor lacks AVX2/FMA.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "avx/type2/decompositions.h"
#include "avx_test_support.h"
#include "cpu_features.h"
#include "executor_contract.h"
#include "inner_executors.h"
#include "planner.h"
#include "reference.h"
#include "type2/mixed_radix6.h"

namespace kelto {
namespace {

#define KELTO_NEED_AVX() KELTO_SKIP_WITHOUT_AVX("the vectorised radix 6")

template <class T>
class AvxRadix6Test : public ::testing::Test {};
using SampleTypes = ::testing::Types<float, double>;
TYPED_TEST_SUITE(AvxRadix6Test, SampleTypes);

template <class T>
std::string twin_name() {
    return std::is_same_v<T, float> ? "AvxDct2MixedRadix6F" : "AvxDct2MixedRadix6D";
}

template <class T>
PlanResult<T> avx_radix6(std::uint64_t n, ExecutorHandle<T> inner) {
    if constexpr (std::is_same_v<T, double>) return make_avx_dct2_mixed_radix6_d(n, std::move(inner));
    else return make_avx_dct2_mixed_radix6_f(n, std::move(inner));
}

template <class T>
ExecutorHandle<T> planned(std::uint64_t n) {
    return test::ok(plan_dct2<T>(n), n);
}

// Six times 1 .. 17 (whole and partial vector groups, no inner call at
// m = 1) and longer ones; three blocks in one call against the portable step
// over the same inner executor. The constructor's choice is the twin, with
// the same bits as the twin built directly.
TYPED_TEST(AvxRadix6Test, StaysWithinRoundingOfThePortableStep) {
    KELTO_NEED_AVX();
    using T = TypeParam;
    for (std::uint64_t m : {1u, 2u, 3u, 4u, 5u, 7u, 8u, 9u, 16u, 17u, 170u, 1024u, 4097u}) {
        const std::uint64_t n = 6 * m;
        SCOPED_TRACE(n);
        const auto inner = planned<T>(m);
        auto avx = avx_radix6<T>(n, inner);
        auto chosen = make_dct2_mixed_radix6<T>(n, inner);
        auto portable = make_portable_dct2_mixed_radix6<T>(n, inner);
        ASSERT_TRUE(avx && chosen && portable);
        EXPECT_TRUE((*chosen)->describe().starts_with(twin_name<T>() + "(" + std::to_string(n) + "; "))
            << (*chosen)->describe();
        EXPECT_TRUE((*portable)->describe().starts_with("Dct2MixedRadix6(")) << (*portable)->describe();
        EXPECT_EQ((*avx)->scratch_length(), (*portable)->scratch_length());

        const auto x = test::random_signal<T>(3 * n, 11);
        auto a = x, b = x, c = x;
        ASSERT_TRUE((*avx)->execute(a));
        ASSERT_TRUE((*chosen)->execute(b));
        ASSERT_TRUE((*portable)->execute(c));
        EXPECT_TRUE(test::same_bits(a, b));
        for (std::size_t k = 0; k < 3; ++k) {
            const std::vector<T> got(a.begin() + k * n, a.begin() + (k + 1) * n);
            const std::vector<test::Ld> want(c.begin() + k * n, c.begin() + (k + 1) * n);
            EXPECT_LE(test::max_rel_error(got, want), test::tolerance<T>(n)) << "block " << k;
        }
    }
}

// 6^5 as five radix-6 steps over the identity: every level is the twin and the
// values stay within the reference tolerance (a running subtraction through
// five levels would not).
TYPED_TEST(AvxRadix6Test, ChainOfRadix6StepsMatchesTheReference) {
    KELTO_NEED_AVX();
    using T = TypeParam;
    ExecutorHandle<T> ex = planned<T>(1);
    std::uint64_t n = 1;
    for (int level = 0; level < 5; ++level) {
        n *= 6;
        auto next = make_dct2_mixed_radix6<T>(n, ex);
        ASSERT_TRUE(next);
        ex = *next;
    }
    EXPECT_TRUE(ex->describe().starts_with(twin_name<T>() + "(7776; " + twin_name<T>() + "(1296; "))
        << ex->describe();
    test::check_transform<T>(ex, &test::ref_dct2<T>);
}

// Tables too large for memory: the portable step's OutOfMemory(4 N/6), the
// inner executor released.
TYPED_TEST(AvxRadix6Test, HugeTablesGiveThePortableOutOfMemory) {
    KELTO_NEED_AVX();
    using T = TypeParam;
    const std::uint64_t big = std::uint64_t{1} << 58;
    for (std::uint64_t m : {big, (std::uint64_t{1} << 61) + 3}) {
        SCOPED_TRACE(m);
        auto inner = test::direct_dct2<T>(m);
        std::weak_ptr<const DctExecutor<T>> watch = inner;
        auto avx = avx_radix6<T>(6 * m, std::move(inner));
        ASSERT_FALSE(avx);
        EXPECT_EQ(avx.error(), DctError::out_of_memory(4 * m));
        EXPECT_TRUE(watch.expired());
    }
}

}  // namespace
}  // namespace kelto
