// The AVX2/FMA mixed-radix DCT-II steps of radix 3, 5, 7, 9, 11 and 13:
// values against the long-double reference over lengths p m whose columns
// fill whole vector groups, a partial last group or no group at all, in place
// equal to out of place, batches bit-identical to single calls, the scratch
// split, the argument and inner errors, agreement with the portable twins,
// and the executor trees the DCT-II planner builds. The AVX tests skip
// themselves where the processor lacks AVX2/FMA.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <type_traits>
#include <vector>

#include "avx_test_support.h"
#include "cpu_features.h"
#include "error.h"
#include "executor_contract.h"
#include "identity.h"
#include "inner_executors.h"
#include "planner.h"
#include "reference.h"
#include "portable_mixed_radix.h"

namespace kelto {
namespace {

#define KELTO_NEED_AVX() KELTO_SKIP_WITHOUT_AVX("the vectorised mixed-radix steps")

const unsigned kRadices[] = {3, 5, 7, 9, 11, 13};

// Inner lengths: no column group (1 .. 4 in f64, 1 .. 8 in f32), whole groups
// only (5 and 9 in f64, 9 in f32), a partial last group (the rest), and a long
// one with a partial last group in both precisions.
const std::uint64_t kInner[] = {1, 2, 3, 4, 5, 8, 9, 16, 78};

template <class T>
PlanResult<T> make_mixed(unsigned p, std::uint64_t n, ExecutorHandle<T> inner) {
    switch (p) {
        case 3: return make_dct2_mixed_radix3<T>(n, std::move(inner));
        case 5: return make_dct2_mixed_radix5<T>(n, std::move(inner));
        case 7: return make_dct2_mixed_radix7<T>(n, std::move(inner));
        case 9: return make_dct2_mixed_radix9<T>(n, std::move(inner));
        case 11: return make_dct2_mixed_radix11<T>(n, std::move(inner));
        default: return make_dct2_mixed_radix13<T>(n, std::move(inner));
    }
}

template <class T>
ExecutorHandle<T> mixed(unsigned p, std::uint64_t n, ExecutorHandle<T> inner) {
    auto r = make_mixed<T>(p, n, std::move(inner));
    EXPECT_TRUE(r.has_value());
    return r ? *r : nullptr;
}

template <class T>
std::string avx_name(unsigned p) {
    return "AvxDct2MixedRadix" + std::to_string(p) + test::avx_suffix<T>();
}

template <class T>
class AvxMixedRadix : public ::testing::Test {};
using Precisions = ::testing::Types<float, double>;
TYPED_TEST_SUITE(AvxMixedRadix, Precisions);

// Over a direct inner DCT-II that needs scratch and fills all of it with NaN,
// given exactly that scratch: any overlap of the inner scratch with the work
// area, or a caller's scratch beyond N + c being used, shows.
TYPED_TEST(AvxMixedRadix, MatchesTheReferenceOverEveryGroupShape) {
    using T = TypeParam;
    KELTO_NEED_AVX();
    for (unsigned p : kRadices)
        for (std::uint64_t m : kInner) {
            SCOPED_TRACE("radix " + std::to_string(p) + ", inner " + std::to_string(m));
            auto inner = test::exact_scratch<T>(test::direct_dct2<T>(m, 3));
            auto ex = mixed<T>(p, p * m, inner);
            ASSERT_TRUE(ex);
            EXPECT_EQ(ex->describe(), avx_name<T>(p) + "(" + std::to_string(p * m) + "; ExactScratch)");
            EXPECT_EQ(ex->scratch_length(), p * m + 3);
            test::check_transform<T>(ex, test::ref_dct2<T>, static_cast<unsigned>(p + m));
        }
}

// The planner's own inner executors (AVX butterflies and steps below), and
// the portable twin of the same length and inner executor within the
// reference tolerance.
TYPED_TEST(AvxMixedRadix, AgreesWithThePortableTwin) {
    using T = TypeParam;
    KELTO_NEED_AVX();
    for (unsigned p : kRadices)
        for (std::uint64_t m : {2u, 8u, 16u, 78u, 200u}) {
            const std::uint64_t n = p * m;
            SCOPED_TRACE("radix " + std::to_string(p) + ", length " + std::to_string(n));
            auto inner = plan_dct2<T>(m);
            ASSERT_TRUE(inner);
            auto avx = mixed<T>(p, n, *inner);
            auto port = *test::portable_mixed_radix<T>(p, n, *inner);
            ASSERT_TRUE(avx && port);
            EXPECT_EQ(avx->describe().rfind(avx_name<T>(p) + "(", 0), 0u) << avx->describe();

            auto x = test::random_signal<T>(2 * n, p);
            auto a = x;
            auto b = x;
            ASSERT_TRUE(avx->execute(a));
            ASSERT_TRUE(port->execute(b));
            std::vector<test::Ld> want(b.begin(), b.end());
            EXPECT_LE(test::max_rel_error(a, want), test::tolerance<T>(n));
            if (m <= 16) {
                std::vector<T> first(x.begin(), x.begin() + n);
                std::vector<T> got(a.begin(), a.begin() + n);
                EXPECT_LE(test::max_rel_error(got, test::ref_dct2(first)), test::tolerance<T>(n));
            }
        }
}

TYPED_TEST(AvxMixedRadix, ArgumentAndInnerErrors) {
    using T = TypeParam;
    KELTO_NEED_AVX();
    const DctError injected = DctError::fft_error("inner failed");
    for (unsigned p : kRadices)
        for (std::uint64_t m : {1u, 6u}) {
            SCOPED_TRACE("radix " + std::to_string(p) + ", inner " + std::to_string(m));
            test::check_argument_errors<T>(mixed<T>(p, p * m, test::direct_dct2<T>(m, 2)));
            // Calls 0 and 1 run the single block and the first block of three;
            // call 2, the second block, fails.
            test::check_inner_error_stops<T>(
                mixed<T>(p, p * m, test::failing<T>(test::direct_dct2<T>(m), 2, injected)), injected);
        }
}

TYPED_TEST(AvxMixedRadix, ConstructorsStopOnLengthsTheRadixDoesNotDivide) {
    using T = TypeParam;
    KELTO_NEED_AVX();
    for (unsigned p : kRadices) {
        const std::string ps = std::to_string(p);
        test::expect_panic([&] { (void)make_mixed<T>(p, p * 4 + 1, test::direct_dct2<T>(4)); },
                           "Mixed radix " + ps + " should not be called on sizes no divisible by " + ps);
    }
}

// N = 3: only column 0 runs, over three inner transforms of length 1.
TYPED_TEST(AvxMixedRadix, RadixThreeOfThreeGivesItsFormula) {
    using T = TypeParam;
    KELTO_NEED_AVX();
    auto ex = mixed<T>(3, 3, std::make_shared<const Identity<T>>());
    const T x0 = T(0.3), x1 = T(-1.7), x2 = T(2.9);
    std::vector<T> y = {x0, x1, x2};
    ASSERT_TRUE(ex->execute(y));
    const T s = T(0.8660254037844386);
    const std::vector<T> want = {(x0 + x2) + x1, s * (x0 - x2), -(x1 + (x0 + x2) * T(-0.5))};
    EXPECT_TRUE(test::same_bits(y, want));
}

struct PlanRow {
    std::uint64_t n;
    bool f32;
    const char* portable;
    const char* avx;
};

// One plan per radix, and the long chains the library's main lengths take.
const PlanRow kPlans[] = {
    {57, true, "Dct2MixedRadix3q(57; Dct2Butterfly19)", "AvxDct2MixedRadix3F(57; AvxDct2Butterfly19F)"},
    {1000, false, "Dct2MixedRadix5(1000; Dct2MixedRadix5(200; Dct2MixedRadix5(40; Dct2Butterfly8)))",
     "AvxDct2MixedRadix5D(1000; AvxDct2MixedRadix5D(200; AvxDct2MixedRadix5D(40; AvxDct2Butterfly8D)))"},
    {165, true, "Dct2MixedRadix3q(165; Dct2MixedRadix5(55; Dct2Butterfly11))",
     "AvxDct2MixedRadix3F(165; AvxDct2MixedRadix5F(55; AvxDct2Butterfly11F))"},
    {56, false, "Dct2MixedRadix7(56; Dct2Butterfly8)", "AvxDct2MixedRadix7D(56; AvxDct2Butterfly8D)"},
    {77, true, "Dct2MixedRadix7(77; Dct2Butterfly11)", "AvxDct2MixedRadix7F(77; AvxDct2Butterfly11F)"},
    {153, false, "Dct2MixedRadix9(153; Dct2Butterfly17)", "AvxDct2MixedRadix9D(153; AvxDct2Butterfly17D)"},
    {99, true, "Dct2MixedRadix9(99; Dct2Butterfly11)", "AvxDct2MixedRadix9F(99; AvxDct2Butterfly11F)"},
    {143, false, "Dct2MixedRadix11(143; Dct2Butterfly13)", "AvxDct2MixedRadix11D(143; AvxDct2Butterfly13D)"},
    {88, true, "Dct2MixedRadix11(88; Dct2Butterfly8)", "AvxDct2MixedRadix11F(88; AvxDct2Butterfly8F)"},
    {169, true, "Dct2MixedRadix13(169; Dct2Butterfly13)", "AvxDct2MixedRadix13F(169; AvxDct2Butterfly13F)"},
    {104, false, "Dct2MixedRadix13(104; Dct2Butterfly8)", "AvxDct2MixedRadix13D(104; AvxDct2Butterfly8D)"},
};

// Natively the AVX twins on an AVX2/FMA processor; under an emulated CPU
// without AVX2 the portable executors.
TEST(AvxMixedRadixPlans, ThePlannerBuildsTheTwinTheProcessorSupports) {
    for (const PlanRow& r : kPlans) {
        std::string plan;
        if (r.f32) {
            auto p = plan_dct2<float>(r.n);
            ASSERT_TRUE(p.has_value());
            plan = (*p)->describe();
        } else {
            auto p = plan_dct2<double>(r.n);
            ASSERT_TRUE(p.has_value());
            plan = (*p)->describe();
        }
        EXPECT_EQ(plan, cpu_has_avx2_fma() ? r.avx : r.portable) << "length " << r.n << (r.f32 ? " f32" : " f64");
    }
}

}  // namespace
}  // namespace kelto
