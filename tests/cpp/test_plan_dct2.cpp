// DCT-II through the planner: values for every length, and the algorithm the
// planner picks.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "cpu_features.h"
#include "dct2_cache.h"
#include "identity.h"
#include "planner.h"
#include "reference.h"
#include "type2/dct_fft.h"
#include "type2/mixed_radix11.h"
#include "type2/mixed_radix2.h"
#include "type2/mixed_radix3q.h"
#include "type2/mixed_radix5.h"
#include "type2/mixed_radix6.h"
#include "type2/mixed_radix7.h"
#include "type2/mixed_radix9.h"
#include "type2/split_radix.h"

namespace {

using kelto::DctError;
using kelto::ExecutorHandle;

template <class T>
void expect_dct2(std::uint64_t n) {
    auto plan = kelto::plan_dct2<T>(n);
    ASSERT_TRUE(plan.has_value()) << n;
    ASSERT_EQ((*plan)->length(), n);
    // Three blocks in place, and the same blocks out of place.
    auto x = kelto::test::random_signal<T>(3 * n, 5);
    std::vector<T> in_place = x, out(3 * n);
    ASSERT_TRUE((*plan)->execute(in_place).has_value());
    ASSERT_TRUE((*plan)->execute_out_of_place(x, out).has_value());
    EXPECT_EQ(in_place, out) << n;
    // Block 0 against the reference; every block equals a call on it alone.
    for (int b = 0; b < 3; ++b) {
        std::vector<T> block(x.begin() + b * n, x.begin() + (b + 1) * n);
        std::vector<T> got(out.begin() + b * n, out.begin() + (b + 1) * n);
        if (b == 0) {
            EXPECT_LE(kelto::test::max_rel_error(got, kelto::test::ref_dct2(block)), kelto::test::tolerance<T>(n))
                << "n=" << n;
        }
        ASSERT_TRUE((*plan)->execute(block).has_value());
        EXPECT_EQ(block, got) << "n=" << n << " block " << b;
    }
}

template <class T>
class PlanDct2 : public ::testing::Test {};
using Precisions = ::testing::Types<float, double>;
TYPED_TEST_SUITE(PlanDct2, Precisions);

TYPED_TEST(PlanDct2, EveryShortLength) {
    for (std::uint64_t n = 1; n <= 100; ++n) expect_dct2<TypeParam>(n);
}

TYPED_TEST(PlanDct2, LargeAndAwkwardLengths) {
    for (std::uint64_t n : {127u, 128u, 243u, 256u, 289u, 319u, 512u, 544u, 998u, 1000u, 1024u, 1072u, 1088u,
                            1184u, 2048u, 4099u, 6000u, 8192u})
        expect_dct2<TypeParam>(n);
}

TEST(PlanDct2Choice, ZeroIsRefusedAndOneIsAFreshIdentity) {
    EXPECT_EQ(kelto::plan_dct2<double>(0).error(), DctError::zero_sized_dct());
    auto a = kelto::plan_dct2<double>(1);
    auto b = kelto::plan_dct2<double>(1);
    ASSERT_TRUE(a && b);
    EXPECT_NE(dynamic_cast<const kelto::Identity<double>*>(a->get()), nullptr);
    EXPECT_NE(a->get(), b->get());
}

TEST(PlanDct2Choice, CachedLengthsShareOneExecutorPerPrecision) {
    for (std::uint64_t n : {2u, 8u, 19u, 27u, 512u}) {
        auto a = kelto::plan_dct2<float>(n), b = kelto::plan_dct2<float>(n);
        auto c = kelto::plan_dct2<double>(n);
        ASSERT_TRUE(a && b && c);
        EXPECT_EQ(a->get(), b->get()) << n;
        EXPECT_EQ((*c)->length(), n);
    }
    EXPECT_FALSE(kelto::is_dct2_cached_length(28));
    EXPECT_FALSE(kelto::is_dct2_cached_length(1));
    EXPECT_TRUE(kelto::is_dct2_cached_length(49));
}

// Odd lengths, 2^5 | n from 1000, and even lengths from 128 whose odd part
// has no butterfly (134 = 2 x 67, 164 = 4 x 41, 1072 = 2^4 x 67,
// 4094 = 2 x 23 x 89).
TEST(PlanDct2Choice, LengthsWithoutSmallFactorsGoThroughTheFft) {
    for (std::uint64_t n : {41u, 289u, 1088u, 1184u, 134u, 164u, 1072u, 4094u}) {
        auto p = kelto::plan_dct2<double>(n);
        ASSERT_TRUE(p.has_value());
        EXPECT_NE(dynamic_cast<const kelto::Dct2Fft<double>*>(p->get()), nullptr) << n;
    }
}

template <template <class> class Executor>
bool planned_as(std::uint64_t n) {
    auto p = kelto::plan_dct2<double>(n);
    return p.has_value() && dynamic_cast<const Executor<double>*>(p->get()) != nullptr;
}

// The radix-p step: the portable executor, or its AVX twin on an AVX2/FMA
// processor.
bool planned_as_radix(std::uint64_t n, unsigned p) {
    auto plan = kelto::plan_dct2<double>(n);
    if (!plan) return false;
    const std::string radix = std::to_string(p);
    const std::string name = kelto::cpu_has_avx2_fma() ? "AvxDct2MixedRadix" + radix + "D("
                             : p == 3                   ? "Dct2MixedRadix3q("
                                                        : "Dct2MixedRadix" + radix + "(";
    return (*plan)->describe().rfind(name, 0) == 0;
}

// Radix 6: the radix-2 step over the radix-3 DCT-II and DCT-IV steps of N/2
// (portable, or the AVX twins on an AVX2/FMA processor).
bool planned_as_radix6(std::uint64_t n) {
    auto plan = kelto::plan_dct2<double>(n);
    if (!plan) return false;
    const bool avx = kelto::cpu_has_avx2_fma();
    const std::string half = std::to_string(n / 2) + "; ";
    const std::string head = (avx ? "AvxDct2MixedRadix2(" : "Dct2MixedRadix2(") + std::to_string(n) + "; " +
                             (avx ? "AvxDct2MixedRadix3D(" : "Dct2MixedRadix3q(") + half;
    const std::string odd = (avx ? "AvxDct4MixedRadix3D(" : "Dct4RadixP<3>(") + half;
    const std::string text = (*plan)->describe();
    return text.starts_with(head) && text.find("), " + odd) != std::string::npos;
}

// The portable executor, or on an AVX2/FMA processor its vectorised twin
// (named by its describe() text).
template <template <class> class Executor>
bool planned_as_or_twin(std::uint64_t n, const std::string& twin) {
    if (!kelto::cpu_has_avx2_fma()) return planned_as<Executor>(n);
    auto p = kelto::plan_dct2<double>(n);
    return p.has_value() && (*p)->describe().starts_with(twin + "(");
}

TEST(PlanDct2Choice, DecompositionsFollowTheOrderOfTests) {
    EXPECT_TRUE(planned_as_radix(28, 7));    // 7 x cached 4
    EXPECT_TRUE(planned_as_radix(33, 3));   // 3 x cached 11
    EXPECT_TRUE(planned_as_or_twin<kelto::Dct2MixedRadix2>(34, "AvxDct2MixedRadix2"));  // 2 x cached 17
    EXPECT_TRUE(planned_as_radix(319, 11));  // 11 x cached 29
    EXPECT_TRUE(planned_as_or_twin<kelto::Dct2SplitRadix>(1024, "AvxDct2SplitRadixD"));
    EXPECT_TRUE(planned_as_or_twin<kelto::Dct2SplitRadix>(2048, "AvxDct2SplitRadixD"));
    EXPECT_TRUE(planned_as_radix6(36 * 5));  // even multiple of 9 takes radix 6
    EXPECT_TRUE(planned_as_radix6(6 * 1024));
    EXPECT_TRUE(planned_as_radix(9 * 7 * 5, 9));
    EXPECT_TRUE(planned_as_radix(3 * 5 * 7, 3));
    // Divisible by 4: split radix, not a radix-2 step.
    EXPECT_TRUE(planned_as_or_twin<kelto::Dct2SplitRadix>(544, "AvxDct2SplitRadixD"));   // 2^5 * 17, below 1000
    EXPECT_TRUE(planned_as_or_twin<kelto::Dct2SplitRadix>(136, "AvxDct2SplitRadixD"));   // 2^3 * cached 17
    EXPECT_TRUE(planned_as_or_twin<kelto::Dct2SplitRadix>(124, "AvxDct2SplitRadixD"));   // 4 * 31
    // Below 128 an odd part without a butterfly still takes the decompositions.
    EXPECT_TRUE(planned_as_or_twin<kelto::Dct2MixedRadix2>(82, "AvxDct2MixedRadix2"));    // 2 x 41
    EXPECT_TRUE(planned_as_or_twin<kelto::Dct2SplitRadix>(68, "AvxDct2SplitRadixD"));  // 4 * 17: a partial vector
    // 1000 = 5 x 5 x 5 x cached 8: the scratch holds each level's regrouped rows.
    auto p = kelto::plan_dct2<double>(1000);
    ASSERT_TRUE(p.has_value());
    EXPECT_TRUE(planned_as_radix(1000, 5));
    EXPECT_EQ((*p)->scratch_length(), 1240u);
}

TEST(PlanDct2Choice, ConcurrentFirstRequestsGetOneExecutor) {
    std::vector<const void*> seen(16);
    std::vector<std::thread> threads;
    for (int i = 0; i < 16; ++i)
        threads.emplace_back([&, i] { seen[i] = kelto::plan_dct2<float>(37)->get(); });
    for (auto& t : threads) t.join();
    for (auto p : seen) EXPECT_EQ(p, seen[0]);
}

}  // namespace
