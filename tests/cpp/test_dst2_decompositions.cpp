// The portable DST-II split radix (through the DCT-II split radix) and radix-3
// step: values over butterflies, FFT and nested inners; scratch; errors;
// construction.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "dct2_cache.h"
#include "executor_contract.h"
#include "identity.h"
#include "inner_executors.h"
#include "reference.h"
#include "type2/dct_fft.h"
#include "type2/dst2_butterfly4.h"
#include "type2/dst2_butterfly7.h"
#include "type2/dst2_butterfly8.h"
#include "type2/dst_radix3.h"
#include "type2/dst2_split_radix.h"
#include "type2/split_radix.h"

namespace kelto {
namespace {

using test::ok;
using test::Ld;

template <class T>
class Dst2DecompositionTest : public ::testing::Test {};
using Precisions = ::testing::Types<float, double>;
TYPED_TEST_SUITE(Dst2DecompositionTest, Precisions);

// Length 1 uses the identity; otherwise a cached DCT-II is used if there is one, else the
// FFT-based one.
template <class T>
ExecutorHandle<T> dct2(std::uint64_t n) {
    if (n == 1) return std::make_shared<const Identity<T>>();
    auto b = dct2_cached<T>(n);
    return b ? *b : ok(make_dct2_fft<T>(n));
}
template <class T>
ExecutorHandle<T> split(std::uint64_t n) {
    return ok(make_dst2_split_radix<T>(n, dct2<T>(n / 2), dct2<T>(n / 4)));
}
template <class T>
ExecutorHandle<T> radix3(ExecutorHandle<T> inner) {
    // The result is three times the inner's length, as the table shows: the identity gives 3 and
    // butterfly 8 gives 24.
    return ok(make_dst2_radix3<T>(std::move(inner)));
}
template <class T>
ExecutorHandle<T> identity() {
    return std::make_shared<const Identity<T>>();  // the DST-II of length 1 too
}

template <class T>
using Case = test::CompositeCase<T>;

// Each case holds a name, a builder, the transform length and a scratch figure; for radix 3 the
// figure is 2N plus the inner's own need, e.g. 66 + 4 = 70 over an inner that needs 4, and 54 + 18
// + 6 for three nested levels over length 1.
template <class T>
std::vector<Case<T>> cases() {
    return {
        {"split 4", [] { return split<T>(4); }, 4, 4},
        {"split 8", [] { return split<T>(8); }, 8, 8},
        {"split 32 over butterflies 16 and 8", [] { return split<T>(32); }, 32, 32},
        {"split 64", [] { return split<T>(64); }, 64, -1},
        {"split 256 over FFT inners",
         [] { return ok(make_dst2_split_radix<T>(256, ok(make_dct2_fft<T>(128)), ok(make_dct2_fft<T>(64)))); }, 256,
         -1},
        {"split 2048 over split-radix DCT-IIs",
         [] {
             return ok(make_dst2_split_radix<T>(2048, ok(make_dct2_split_radix<T>(1024, dct2<T>(512), dct2<T>(256))),
                                                dct2<T>(512)));
         },
         2048, -1},
        {"split with scratch-hungry inners",
         [] { return ok(make_dst2_split_radix<T>(24, test::direct_dct2<T>(12, 5), test::direct_dct2<T>(6, 9))); }, 24,
         33},
        {"radix 3 over length 1", [] { return radix3<T>(identity<T>()); }, 3, 6},
        {"radix 3 over 2", [] { return radix3<T>(test::direct_dst2<T>(2)); }, 6, 12},
        {"radix 3 over butterfly 4", [] { return radix3<T>(make_dst2_butterfly4<T>()); }, 12, 24},
        {"radix 3 over 5", [] { return radix3<T>(test::direct_dst2<T>(5)); }, 15, 30},
        {"radix 3 over 6", [] { return radix3<T>(test::direct_dst2<T>(6)); }, 18, 36},
        {"radix 3 over butterfly 7", [] { return radix3<T>(make_dst2_butterfly7<T>()); }, 21, 42},
        {"radix 3 over butterfly 8", [] { return radix3<T>(make_dst2_butterfly8<T>()); }, 24, 48},
        {"radix 3 over radix 3 over radix 3", [] { return radix3<T>(radix3<T>(radix3<T>(identity<T>()))); }, 27,
         54 + 18 + 6},
        {"radix 3 over split 64", [] { return radix3<T>(split<T>(64)); }, 192, -1},
        {"radix 3 over scratch-hungry inner", [] { return radix3<T>(test::direct_dst2<T>(11, 4)); }, 33, 70},
    };
}

TYPED_TEST(Dst2DecompositionTest, MatchesDirectSumInEveryOperation) {
    using T = TypeParam;
    test::check_cases_transform<T>(cases<T>(), &test::ref_dst2<T>);
}

TYPED_TEST(Dst2DecompositionTest, ArgumentErrorsComeInTheFixedOrder) {
    using T = TypeParam;
    test::check_cases_argument_errors<T>(cases<T>());
}

// The last DST-II output is the alternating sum of the inputs.
TYPED_TEST(Dst2DecompositionTest, SplitRadixLastOutputIsTheAlternatingSum) {
    using T = TypeParam;
    // The last DST-II output weighs x_n by sin(pi(2n+1)/2) = (-1)^n; the expected sum is
    // accumulated in long double.
    for (std::uint64_t n : {32u, 64u}) {
        auto x = test::random_signal<T>(n, 4);
        Ld alt = 0;
        for (std::size_t i = 0; i < n; ++i) alt += (i % 2 ? -1 : 1) * static_cast<Ld>(x[i]);
        ASSERT_TRUE(split<T>(n)->execute(x));
        EXPECT_NEAR(static_cast<double>(x[n - 1]), static_cast<double>(alt), 8 * test::tolerance<T>(n)) << n;
    }
}

// Radix 3 no longer stops on a scratch shorter than its two work areas: any
// scratch short of 2N + the inner need is reported with the full requirement.
TYPED_TEST(Dst2DecompositionTest, Radix3ReportsShortScratchInsteadOfStopping) {
    using T = TypeParam;
    // 29 = 2 * 12 for the two work areas, plus the inner's 5.
    const auto ex = radix3<T>(test::direct_dst2<T>(4, 5));
    ASSERT_EQ(ex->scratch_length(), 29u);
    std::vector<T> buffer(12, T(1)), out(12);
    // 0 and 11 fall short of even one area, 24 covers both areas but not the inner, and 28 is one
    // short; each reports the full 29.
    for (std::size_t given : {0u, 11u, 24u, 28u}) {
        std::vector<T> scratch(given);
        auto r = ex->execute_with_scratch(buffer, scratch);
        ASSERT_FALSE(r);
        EXPECT_EQ(r.error(), DctError::invalid_scratch_size(29, given));
        r = ex->execute_out_of_place_with_scratch(buffer, out, scratch);
        ASSERT_FALSE(r);
        EXPECT_EQ(r.error(), DctError::invalid_scratch_size(29, given));
        std::vector<T> empty;
        // An empty buffer holds no blocks, yet it still gets the scratch error.
        r = ex->execute_with_scratch(empty, scratch);
        ASSERT_FALSE(r);
        EXPECT_EQ(r.error(), DctError::invalid_scratch_size(29, given));
    }
    // None of the failed calls wrote to the buffer.
    EXPECT_EQ(buffer, std::vector<T>(12, T(1)));
    // The size check still comes first.
    std::vector<T> odd(13);
    std::vector<T> none;
    // 13 is not a multiple of 12, so the size error wins even with no scratch at all.
    auto r = ex->execute_with_scratch(odd, none);
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error(), DctError::invalid_size_multiplier(13, 12));
}

// For N = 3 the table holds e^(i pi/6), e^(i pi/2), e^(i 5pi/6).
TYPED_TEST(Dst2DecompositionTest, Radix3TwiddlesSitOnTheTwelveStepCircle) {
    using T = TypeParam;
    const auto ex = std::dynamic_pointer_cast<const Dst2Radix3<T>>(radix3<T>(identity<T>()));
    ASSERT_TRUE(ex);
    // One entry per output: 3 for length 3 here and 24 for length 24 below, at angles (2j+1)pi/6
    // for j = 0..2.
    const auto tw = ex->twiddles();
    ASSERT_EQ(tw.size(), 3u);
    const double eps = std::is_same_v<T, float> ? 1e-7 : 1e-16;
    const double angles[] = {1.0 / 6, 0.5, 5.0 / 6};
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(tw[i].re, std::cos(M_PI * angles[i]), 2 * eps) << i;
        EXPECT_NEAR(tw[i].im, std::sin(M_PI * angles[i]), 2 * eps) << i;
    }
    const auto ex24 = std::dynamic_pointer_cast<const Dst2Radix3<T>>(radix3<T>(make_dst2_butterfly8<T>()));
    ASSERT_TRUE(ex24);
    EXPECT_EQ(ex24->twiddles().size(), 24u);
}

TYPED_TEST(Dst2DecompositionTest, InnerErrorIsReturnedUnchangedAndStopsAtItsBlock) {
    using T = TypeParam;
    // The injected error must come back unchanged, so it is compared for equality.
    const auto injected = DctError::fft_error("inner failed");
    // Split radix: one inner call (the half DCT-II) per block.
    test::check_inner_error_stops<T>(
        ok(make_dst2_split_radix<T>(32, test::failing<T>(dct2<T>(16), 2, injected), dct2<T>(8))), injected);
    // Radix 3: three calls per block; call 7 is the second row of block 1.
    test::check_inner_error_stops<T>(radix3<T>(test::failing<T>(make_dst2_butterfly4<T>(), 7, injected)), injected);
}

TYPED_TEST(Dst2DecompositionTest, ConstructionRejectsWhatItCannotServe) {
    using T = TypeParam;
    // A quarter inner of length 4 where a length of 32 needs 8; the whole panic text must match.
    test::expect_panic([] { (void)make_dst2_split_radix<T>(32, dct2<T>(16), dct2<T>(4)); },
                       "assertion `left == right` failed: Invalid DCT was received, quarter size is not multiple of "
                       "half in DST-II\n  left: 16\n right: 8");
    // A half inner of length 16 for a length-16 split also raises a Panic.
    EXPECT_THROW((void)make_dst2_split_radix<T>(16, dct2<T>(16), dct2<T>(8)), Panic);
    test::expect_panic([] { (void)make_dst2_radix3<T>(test::direct_dst2<T>(0)); },
                       "DST-II radix 3 cannot be built over a zero-length transform");
}

TYPED_TEST(Dst2DecompositionTest, HugePlansReportOutOfMemory) {
    using T = TypeParam;
    // 4q = 2^63 still fits in 64 bits, so planning gets as far as allocating and fails there
    // rather than on overflow.
    const std::uint64_t q = std::uint64_t{1} << 61;
    auto s = make_dst2_split_radix<T>(4 * q, test::direct_dct2<T>(2 * q), test::direct_dct2<T>(q));
    ASSERT_FALSE(s);
    EXPECT_EQ(s.error(), DctError::out_of_memory(q));

    // 3m = 3 * 2^62 still fits in 64 bits and fails as out of memory, but 3 * 2m = 3 * 2^63 does
    // not fit, so that case is a size overflow.
    const std::uint64_t m = std::uint64_t{1} << 62;
    auto r = make_dst2_radix3<T>(test::direct_dst2<T>(m));
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error(), DctError::out_of_memory(3 * m));
    r = make_dst2_radix3<T>(test::direct_dst2<T>(2 * m));
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error(), DctError::size_overflow(2 * m, 3));
}

}  // namespace
}  // namespace kelto
