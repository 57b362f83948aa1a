// The AVX2/FMA split-radix DCT-II and DST-II: values against the long-double
// reference (and against the portable split radix at long lengths), batches
// bit-identical to single calls, in place equal to out of place, the argument
// checks, inner errors, the scratch layout (inner executors that scribble
// their scratch), the length checks of the constructors, lengths whose
// quarter ends in a partial vector, and the short DST-II lengths left to the
// portable executor. Skipped where the processor lacks AVX2/FMA.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

#include "avx_test_support.h"
#include "cpu_features.h"
#include "executor_contract.h"
#include "inner_executors.h"
#include "planner.h"
#include "reference.h"
#include "type2/dst2_split_radix.h"
#include "type2/split_radix.h"

namespace kelto {
namespace {

#define KELTO_NEED_AVX() KELTO_SKIP_WITHOUT_AVX("the vectorised split radix")

template <class T>
class AvxSplitRadixTest : public ::testing::Test {};
using SampleTypes = ::testing::Types<float, double>;
TYPED_TEST_SUITE(AvxSplitRadixTest, SampleTypes);

template <class T>
std::string suffix() {
    return test::avx_suffix<T>();
}

template <class T>
constexpr std::uint64_t kL = test::kAvxLanes<T>;

template <class T>
ExecutorHandle<T> planned(std::uint64_t n) {
    return test::ok(plan_dct2<T>(n), n);
}

template <class T>
ExecutorHandle<T> avx_dct(std::uint64_t n) {
    auto p = make_dct2_split_radix<T>(n, planned<T>(n / 2), planned<T>(n / 4));
    EXPECT_TRUE(p.has_value());
    return p ? *p : nullptr;
}
template <class T>
ExecutorHandle<T> avx_dst(std::uint64_t n) {
    auto p = make_dst2_split_radix<T>(n, planned<T>(n / 2), planned<T>(n / 4));
    EXPECT_TRUE(p.has_value());
    return p ? *p : nullptr;
}

template <class T>
ExecutorHandle<T> portable_dct(std::uint64_t n) {
    auto s = Dct2SplitRadix<T>::create(n, planned<T>(n / 2), planned<T>(n / 4));
    EXPECT_TRUE(s.has_value());
    return std::make_shared<const Dct2SplitRadix<T>>(std::move(*s));
}

// Every power of two from 32 to 2048 against the reference, with the whole
// executor contract (in place = out of place, batches, scratch tail).
TYPED_TEST(AvxSplitRadixTest, MatchesTheReference) {
    KELTO_NEED_AVX();
    using T = TypeParam;
    for (std::uint64_t n = 32; n <= 2048; n *= 2) {
        const auto dct = avx_dct<T>(n);
        ASSERT_TRUE(dct);
        EXPECT_TRUE(dct->describe().starts_with("AvxDct2SplitRadix" + suffix<T>() + "(" + std::to_string(n) + "; "))
            << dct->describe();
        test::check_transform<T>(dct, &test::ref_dct2<T>);
        const auto dst = avx_dst<T>(n);
        ASSERT_TRUE(dst);
        EXPECT_TRUE(dst->describe().starts_with("AvxDst2SplitRadix" + suffix<T>() + "(" + std::to_string(n) + "; "))
            << dst->describe();
        test::check_transform<T>(dst, &test::ref_dst2<T>);
    }
    // Lengths divisible by four whose quarter fills whole vectors but that
    // are no powers of two: the DCT-II planner's split radix takes them.
    for (std::uint64_t m : {3u, 5u, 9u, 17u}) {
        const std::uint64_t n = 4 * kL<T> * m;
        const auto dct = avx_dct<T>(n);
        ASSERT_TRUE(dct);
        EXPECT_TRUE(dct->describe().starts_with("AvxDct2SplitRadix" + suffix<T>() + "(" + std::to_string(n) + "; "))
            << dct->describe();
        test::check_transform<T>(dct, &test::ref_dct2<T>);
    }
}

// Every length divisible by 4 runs vectorised, whatever N/4 leaves over a
// whole number of vectors: N/4 mod 8 takes every value 0 .. 7 below (so N/4
// mod 4 every value 0 .. 3), from N = 4, where nothing fills a vector, up.
// check_transform runs them on vectors of exactly their data, so an access
// past a block, the work area or a scratch tail shows under ASan or as a
// written sentinel. The DST-II twin starts at 16 (f32) or 17 (f64).
TYPED_TEST(AvxSplitRadixTest, PartialVectorLengthsMatchTheReference) {
    KELTO_NEED_AVX();
    using T = TypeParam;
    const std::uint64_t dst_from = std::is_same_v<T, float> ? 16 : 17;
    for (std::uint64_t q : {1u, 2u, 3u, 5u, 6u, 7u, 9u, 12u, 17u, 19u, 67u, 134u, 268u}) {
        const std::uint64_t n = 4 * q;
        SCOPED_TRACE(n);
        const auto dct = avx_dct<T>(n);
        ASSERT_TRUE(dct);
        EXPECT_TRUE(dct->describe().starts_with("AvxDct2SplitRadix" + suffix<T>() + "(" + std::to_string(n) + "; "))
            << dct->describe();
        test::check_transform<T>(dct, &test::ref_dct2<T>, unsigned(q));
        const auto dst = avx_dst<T>(n);
        ASSERT_TRUE(dst);
        const std::string dst_name = n >= dst_from ? "AvxDst2SplitRadix" + suffix<T>() + "(" : "Dst2SplitRadix(";
        EXPECT_TRUE(dst->describe().starts_with(dst_name + std::to_string(n) + "; ")) << dst->describe();
        test::check_transform<T>(dst, &test::ref_dst2<T>, unsigned(q));
    }
}

// Long lengths against the portable split radix over the same inner
// executors; the DST-II against the reversed DCT-II of the sign-alternated input.
TYPED_TEST(AvxSplitRadixTest, LongLengthsMatchThePortableSplitRadix) {
    KELTO_NEED_AVX();
    using T = TypeParam;
    // Powers of two, then 2^6 * 67 and 4 * 1025, whose quarters end in
    // partial vectors.
    for (std::uint64_t n : {4096u, 8192u, 16384u, 32768u, 65536u, 4288u, 4100u}) {
        SCOPED_TRACE(n);
        const auto avx = avx_dct<T>(n);
        const auto portable = portable_dct<T>(n);
        const auto x = test::random_signal<T>(n, 4);
        auto a = x;
        auto p = x;
        ASSERT_TRUE(avx->execute(a));
        ASSERT_TRUE(portable->execute(p));
        const std::vector<test::Ld> want(p.begin(), p.end());
        EXPECT_LE(test::max_rel_error(a, want), test::tolerance<T>(n));

        auto alternated = x;
        for (std::size_t i = 1; i < n; i += 2) alternated[i] = -alternated[i];
        ASSERT_TRUE(portable->execute(alternated));
        std::vector<test::Ld> reversed(alternated.rbegin(), alternated.rend());
        auto s = x;
        ASSERT_TRUE(avx_dst<T>(n)->execute(s));
        EXPECT_LE(test::max_rel_error(s, reversed), test::tolerance<T>(n));
    }
}

// Inner executors that demand scratch and fill it with NaN: any overlap of
// their scratch with the work area, or a wrong offset, shows as NaN or error.
TYPED_TEST(AvxSplitRadixTest, InnerScratchFollowsTheWorkArea) {
    KELTO_NEED_AVX();
    using T = TypeParam;
    for (std::uint64_t n : {12u, 32u, 64u, 68u, 76u, 128u}) {
        for (auto [hs, qs] : {std::pair<std::uint64_t, std::uint64_t>{5, 9}, {9, 5}, {0, 3}}) {
            SCOPED_TRACE(std::to_string(hs) + " " + std::to_string(qs));
            auto dct = make_dct2_split_radix<T>(n, test::direct_dct2<T>(n / 2, hs), test::direct_dct2<T>(n / 4, qs));
            ASSERT_TRUE(dct);
            EXPECT_EQ((*dct)->scratch_length(), n + std::max(hs, qs));
            test::check_transform<T>(*dct, &test::ref_dct2<T>);
            auto dst = make_dst2_split_radix<T>(n, test::direct_dct2<T>(n / 2, hs), test::direct_dct2<T>(n / 4, qs));
            ASSERT_TRUE(dst);
            EXPECT_EQ((*dst)->scratch_length(), n + std::max(hs, qs));
            test::check_transform<T>(*dst, &test::ref_dst2<T>);
        }
    }
}

TYPED_TEST(AvxSplitRadixTest, ArgumentErrorsAndInnerErrors) {
    KELTO_NEED_AVX();
    using T = TypeParam;
    test::check_argument_errors<T>(avx_dct<T>(64));
    test::check_argument_errors<T>(avx_dst<T>(64));
    const DctError injected = DctError::fft_error("injected");
    // The first call of check_inner_error_stops runs one block, the second
    // fails in its second block: the half executor's third call, the quarter
    // executor's third call.
    for (int which = 0; which < 2; ++which) {
        SCOPED_TRACE(which == 0 ? "half fails" : "quarter fails");
        auto half = test::direct_dct2<T>(32);
        auto quarter = test::direct_dct2<T>(16);
        if (which == 0) half = test::failing<T>(half, 2, injected);
        else quarter = test::failing<T>(quarter, 2, injected);
        test::check_inner_error_stops<T>(*make_dct2_split_radix<T>(64, half, quarter), injected);
    }
    // The DST-II hands back the failing block's input unchanged too.
    auto dst = *make_dst2_split_radix<T>(64, test::failing<T>(test::direct_dct2<T>(32), 2, injected),
                                         test::direct_dct2<T>(16));
    test::check_inner_error_stops<T>(dst, injected);
}

TYPED_TEST(AvxSplitRadixTest, EdgeValues) {
    KELTO_NEED_AVX();
    using T = TypeParam;
    const std::uint64_t n = 64;
    // DST-II of an impulse at 0: sin(pi (k+1) / (2N)); of (-1)^i: N at the end.
    std::vector<T> impulse(n, T(0));
    impulse[0] = T(1);
    ASSERT_TRUE(avx_dst<T>(n)->execute(impulse));
    std::vector<T> alternating(n);
    for (std::size_t i = 0; i < n; ++i) alternating[i] = i % 2 ? T(-1) : T(1);
    ASSERT_TRUE(avx_dst<T>(n)->execute(alternating));
    for (std::size_t k = 0; k < n; ++k) {
        EXPECT_NEAR(impulse[k], std::sin(M_PI * double(k + 1) / double(2 * n)), 4 * test::tolerance<T>(n)) << k;
        EXPECT_NEAR(alternating[k], k == n - 1 ? double(n) : 0.0, n * test::tolerance<T>(n)) << k;
    }
    // All zeros, over inner executors that give +0 for zeros: +0 everywhere
    // except the last output, an exact negation; also where N/4 is odd and
    // ends in a partial vector (the recombination's signs flip the other lanes).
    for (std::uint64_t m : {n, std::uint64_t(68), std::uint64_t(76)}) {
        std::vector<T> zeros(2 * m, T(0));
        ASSERT_TRUE(
            (*make_dct2_split_radix<T>(m, test::direct_dct2<T>(m / 2), test::direct_dct2<T>(m / 4)))->execute(zeros));
        for (std::size_t k = 0; k < 2 * m; ++k) EXPECT_EQ(std::signbit(zeros[k]), k % m == m - 1) << m << " " << k;
    }
}

TYPED_TEST(AvxSplitRadixTest, ConstructorsCheckLengthsAndFallBack) {
    KELTO_NEED_AVX();
    using T = TypeParam;
    test::expect_panic([] { (void)make_dct2_split_radix<T>(64, planned<T>(32), planned<T>(8)); },
                       "assertion `left == right` failed: Invalid DCT was received, quarter size is not multiple of half\n"
                       "  left: 32\n right: 16");
    test::expect_panic([] { (void)make_dst2_split_radix<T>(64, planned<T>(32), planned<T>(8)); },
                       "assertion `left == right` failed: Invalid DCT was received, quarter size is not multiple of half in "
                       "DST-II\n  left: 32\n right: 16");
    // The DCT-II twin takes every length divisible by 4; below 16 (f32) or
    // 17 (f64) the DST-II stays portable.
    const std::uint64_t below = std::is_same_v<T, float> ? 12 : 16;
    EXPECT_TRUE(avx_dct<T>(below)->describe().starts_with("AvxDct2SplitRadix"));
    EXPECT_TRUE(avx_dst<T>(below)->describe().starts_with("Dst2SplitRadix("));
    EXPECT_TRUE(avx_dst<T>(below + 4)->describe().starts_with("AvxDst2SplitRadix"));
    test::expect_panic([] { (void)make_dct2_split_radix<T>(68, planned<T>(32), planned<T>(16)); },
                       "assertion `left == right` failed: Invalid DCT was received, half size is not multiple of full "
                       "size\n  left: 68\n right: 64");
}

}  // namespace
}  // namespace kelto
