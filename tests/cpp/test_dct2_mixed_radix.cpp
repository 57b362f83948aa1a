// The portable radix-3, 5 and 7 DCT-II steps: values over butterflies, FFT
// inner executors and nested steps; scratch accounting; exact bits where the
// inner transform is the identity; argument and inner errors; construction.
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
#include "portable_mixed_radix.h"
#include "reference.h"
#include "type2/dct_fft.h"
#include "type2/mixed_radix3q.h"
#include "type2/mixed_radix5.h"
#include "type2/mixed_radix7.h"

namespace kelto {
namespace {

using test::ok;
using test::Ld;

// Typed fixture with no state of its own; each TYPED_TEST below runs once with float and once with
// double.
template <class T>
class Dct2MixedRadixTest : public ::testing::Test {};
using Precisions = ::testing::Types<float, double>;
TYPED_TEST_SUITE(Dct2MixedRadixTest, Precisions);

// Builds the step through its public constructor, which may yield the vectorised class; p is meant
// to be 3, 5 or 7, and any value other than 3 or 5 takes the radix-7 branch.
template <class T>
ExecutorHandle<T> mixed(unsigned p, std::uint64_t n, ExecutorHandle<T> inner) {
    switch (p) {
        case 3: return ok(make_dct2_mixed_radix3<T>(n, std::move(inner)));
        case 5: return ok(make_dct2_mixed_radix5<T>(n, std::move(inner)));
        default: return ok(make_dct2_mixed_radix7<T>(n, std::move(inner)));
    }
}

// The portable step itself (the constructors build the AVX twin where the
// processor has AVX2/FMA), for the tests that pin its bits and tables.
template <class T>
ExecutorHandle<T> portable(unsigned p, std::uint64_t n, ExecutorHandle<T> inner) {
    return ok(test::portable_mixed_radix<T>(p, n, std::move(inner)));
}

template <class T>
ExecutorHandle<T> identity() {
    // As the inner transform the identity leaves each column untouched, so only the step's own
    // arithmetic reaches the output.
    return std::make_shared<const Identity<T>>();
}
template <class T>
ExecutorHandle<T> butterfly(std::uint64_t n) {
    // A missing cache entry is recorded as a non-fatal failure naming n, and the null handle
    // returned lets the case fail later instead of stopping here.
    auto b = dct2_cached<T>(n);
    EXPECT_TRUE(b.has_value()) << n;
    return b ? *b : nullptr;
}
template <class T>
ExecutorHandle<T> fft(std::uint64_t n) {
    return ok(make_dct2_fft<T>(n));
}

template <class T>
using Case = test::CompositeCase<T>;

// The last number of each case follows the step's own n plus whatever its inner needs, with -1
// where the case leaves it open. For example, 1000 over 200 over 40 over a butterfly gives 1000 +
// 200 + 40 = 1240, and a scratch-hungry direct inner of length 7 asking 5 gives 21 + 5 = 26.
template <class T>
std::vector<Case<T>> cases() {
    // Here m is n / p, the length of the inner transform.
    return {
        // radix 3: the tail of the column loop at m = 1, 2, 3, 4
        {"3 over identity", [] { return mixed<T>(3, 3, identity<T>()); }, 3, 3},
        {"6 over 2", [] { return mixed<T>(3, 6, butterfly<T>(2)); }, 6, 6},
        {"9 over 3", [] { return mixed<T>(3, 9, butterfly<T>(3)); }, 9, 9},
        {"12 over 4", [] { return mixed<T>(3, 12, butterfly<T>(4)); }, 12, 12},
        {"33 over butterfly 11", [] { return mixed<T>(3, 33, butterfly<T>(11)); }, 33, 33},
        {"165 over radix 5 of 55", [] { return mixed<T>(3, 165, mixed<T>(5, 55, butterfly<T>(11))); }, 165, 220},
        {"27 over radix 3 over radix 3", [] { return mixed<T>(3, 27, mixed<T>(3, 9, mixed<T>(3, 3, identity<T>()))); },
         27, 27 + 9 + 3},
        {"99 over FFT 33", [] { return mixed<T>(3, 99, fft<T>(33)); }, 99, -1},
        {"scratch-hungry inner", [] { return mixed<T>(3, 21, test::direct_dct2<T>(7, 5)); }, 21, 26},
        // radix 5
        {"5 over identity", [] { return mixed<T>(5, 5, identity<T>()); }, 5, 5},
        {"10 over 2", [] { return mixed<T>(5, 10, butterfly<T>(2)); }, 10, 10},
        {"15 over 3", [] { return mixed<T>(5, 15, butterfly<T>(3)); }, 15, 15},
        {"20 over 4", [] { return mixed<T>(5, 20, butterfly<T>(4)); }, 20, 20},
        {"40 over butterfly 8", [] { return mixed<T>(5, 40, butterfly<T>(8)); }, 40, 40},
        {"200 over radix 5 of 40", [] { return mixed<T>(5, 200, mixed<T>(5, 40, butterfly<T>(8))); }, 200, 240},
        {"1000 over radix 5 of 200",
         [] { return mixed<T>(5, 1000, mixed<T>(5, 200, mixed<T>(5, 40, butterfly<T>(8)))); }, 1000, 1240},
        {"1000 over FFT 200", [] { return mixed<T>(5, 1000, fft<T>(200)); }, 1000, -1},
        {"35 over radix 7", [] { return mixed<T>(5, 35, mixed<T>(7, 7, identity<T>())); }, 35, 42},
        {"scratch-hungry inner", [] { return mixed<T>(5, 45, test::direct_dct2<T>(9, 4)); }, 45, 49},
        // radix 7
        {"7 over identity", [] { return mixed<T>(7, 7, identity<T>()); }, 7, 7},
        {"14 over 2", [] { return mixed<T>(7, 14, butterfly<T>(2)); }, 14, 14},
        {"21 over 3", [] { return mixed<T>(7, 21, butterfly<T>(3)); }, 21, 21},
        {"28 over 4", [] { return mixed<T>(7, 28, butterfly<T>(4)); }, 28, 28},
        {"56 over butterfly 8", [] { return mixed<T>(7, 56, butterfly<T>(8)); }, 56, 56},
        {"91 over butterfly 13", [] { return mixed<T>(7, 91, butterfly<T>(13)); }, 91, 91},
        {"56 over FFT 8", [] { return mixed<T>(7, 56, fft<T>(8)); }, 56, -1},
        {"735 over radix 5 over radix 3",
         [] { return mixed<T>(7, 735, mixed<T>(5, 105, mixed<T>(3, 21, butterfly<T>(7)))); }, 735, 735 + 105 + 21},
        {"scratch-hungry inner", [] { return mixed<T>(7, 63, test::direct_dct2<T>(9, 3)); }, 63, 66},
    };
}

TYPED_TEST(Dct2MixedRadixTest, MatchesDirectSumInEveryOperation) {
    using T = TypeParam;
    // Each case's output is compared against ref_dct2, the direct sum.
    test::check_cases_transform<T>(cases<T>(), &test::ref_dct2<T>);
}

TYPED_TEST(Dct2MixedRadixTest, ArgumentErrorsComeInTheFixedOrder) {
    using T = TypeParam;
    test::check_cases_argument_errors<T>(cases<T>());
}

// Over the identity only the column-0 formulas run; their grouping fixes the bits.
TYPED_TEST(Dct2MixedRadixTest, SingleColumnFormulasGiveExactBits) {
    using T = TypeParam;
    // Seven samples, enough for the radix-7 block; the radix-3 and radix-5 blocks take only the
    // first 3 and 5.
    const auto x = test::random_signal<T>(7, 9);

    {
        std::vector<T> y(3);
        ASSERT_TRUE(portable<T>(3, 3, identity<T>())->execute_out_of_place(std::vector<T>(x.begin(), x.begin() + 3), y));
        const T h = T(0.8660254037844386);
        // The expected values repeat the step's grouping and order of operations, and same_bits
        // compares bit patterns, so a regrouped sum that rounds differently fails even when it
        // lies within rounding of the true value.
        const std::vector<T> want = {(x[0] + x[2]) + x[1], (x[0] - x[2]) * h, -(((x[0] + x[2]) * T(-0.5)) + x[1])};
        EXPECT_TRUE(test::same_bits(y, want));
    }
    {
        std::vector<T> y(5);
        ASSERT_TRUE(portable<T>(5, 5, identity<T>())->execute_out_of_place(std::vector<T>(x.begin(), x.begin() + 5), y));
        const T c1 = T(0.30901699437494745), c2 = T(0.8090169943749475);
        const T s1 = T(0.5877852522924731), s2 = T(0.9510565162951535);
        // Mirror sums a, b and differences d, e: outputs 0, 2 and 4 use only the sums and the
        // middle sample x[2], outputs 1 and 3 only the differences.
        const T a = x[0] + x[4], b = x[1] + x[3], d = x[0] - x[4], e = x[1] - x[3];
        const std::vector<T> want = {(a + b) + x[2], e * s1 + d * s2, -((b * c1 - a * c2) + x[2]),
                                     -(e * s2 - d * s1), (a * c1 - b * c2) + x[2]};
        EXPECT_TRUE(test::same_bits(y, want));
    }
    {
        std::vector<T> y(7);
        ASSERT_TRUE(portable<T>(7, 7, identity<T>())->execute_out_of_place(x, y));
        const T c1 = T(0.6234898018587335), c2 = T(-0.2225209339563144), c3 = T(-0.9009688679024191);
        const T s1 = T(0.4338837391175581), s2 = T(0.7818314824680298), s3 = T(0.9749279121818236);
        // The middle sample r0 and the mirror sums r1 to r3 feed outputs 0, 2, 4 and 6; the mirror
        // differences r4 to r6 feed outputs 1, 3 and 5.
        const T r0 = x[3], r1 = x[0] + x[6], r2 = x[1] + x[5], r3 = x[2] + x[4];
        const T r4 = x[0] - x[6], r5 = x[1] - x[5], r6 = x[2] - x[4];
        const std::vector<T> want = {((r1 + r2) + r3) + r0,
                                     s1 * r6 + (s2 * r5 + s3 * r4),
                                     -((c1 * r3 + (c3 * r1 + c2 * r2)) + r0),
                                     -(s3 * r6 + (s1 * r5 - s2 * r4)),
                                     ((c3 * r2 + c1 * r1) + c2 * r3) + r0,
                                     s2 * r6 + (s1 * r4 - s3 * r5),
                                     -((c3 * r3 + (c1 * r2 + c2 * r1)) + r0)};
        EXPECT_TRUE(test::same_bits(y, want));
    }
}

// Row g of a radix-p table holds, for j = (p-1)/2 down to 1, the pair
// (f(j pi g / n), f(j pi (m-g) / n)).
TYPED_TEST(Dct2MixedRadixTest, TablesHoldTheRotationsOfEachColumn) {
    using T = TypeParam;
    // The tolerance is scaled by 1 + |entry|, so it acts as absolute near zero and relative for
    // large tangents.
    const double tol = std::is_same_v<T, float> ? 4e-7 : 1e-15;
    auto check = [&](std::span<const Complex<T>> table, unsigned p, std::uint64_t n, bool tangent) {
        // m is the column count and r the number of pairs per row: 1 for radix 3, 2 for radix 5, 3
        // for radix 7. Column 0 has no row, so for radix 5 at n = 15 the table holds 2 × (3 − 1) =
        // 4 pairs.
        const std::uint64_t m = n / p, r = (p - 1) / 2;
        ASSERT_EQ(table.size(), r * (m - 1));
        for (std::uint64_t g = 1; g < m; ++g)
            for (std::uint64_t j = r; j >= 1; --j) {
                // Row g starts at (g − 1) r, and j runs downward within it, so j = r sits at
                // offset 0. For radix 7 at n = 21, g = 2 and j = 1 give index 1 × 3 + 2 = 5.
                const Complex<T> e = table[(g - 1) * r + (r - j)];
                auto f = [&](std::uint64_t k) {
                    // The angle and its tangent or cosine are taken in long double, so the
                    // reference adds no error near tol.
                    const Ld a = test::kPi * static_cast<Ld>(j * k) / static_cast<Ld>(n);
                    return tangent ? std::tan(a) : std::cos(a);
                };
                EXPECT_NEAR(e.re, static_cast<double>(f(g)), tol * (1 + std::fabs(e.re))) << p << " " << g << " " << j;
                EXPECT_NEAR(e.im, static_cast<double>(f(m - g)), tol * (1 + std::fabs(e.im))) << p << " " << g << " " << j;
            }
    };
    // The cast reaches the concrete class to read its tables; a null result means the portable
    // builder returned some other type, and ASSERT_TRUE stops there.
    const auto r3 = std::dynamic_pointer_cast<const Dct2MixedRadix3q<T>>(portable<T>(3, 12, butterfly<T>(4)));
    const auto r5 = std::dynamic_pointer_cast<const Dct2MixedRadix5<T>>(portable<T>(5, 15, butterfly<T>(3)));
    const auto r7 = std::dynamic_pointer_cast<const Dct2MixedRadix7<T>>(portable<T>(7, 21, butterfly<T>(3)));
    ASSERT_TRUE(r3 && r5 && r7);
    check(r3->tan_twiddles(), 3, 12, true);
    check(r3->cos_twiddles(), 3, 12, false);
    check(r5->tan_twiddles(), 5, 15, true);
    check(r5->cos_twiddles(), 5, 15, false);
    check(r7->tan_twiddles(), 7, 21, true);
    check(r7->cos_twiddles(), 7, 21, false);
    // Single-column steps need no tables.
    const auto r5_1 = std::dynamic_pointer_cast<const Dct2MixedRadix5<T>>(portable<T>(5, 5, identity<T>()));
    // With n = p there is a single column, so r (m − 1) is zero.
    ASSERT_TRUE(r5_1);
    EXPECT_TRUE(r5_1->tan_twiddles().empty());
    EXPECT_TRUE(r5_1->cos_twiddles().empty());
}

TYPED_TEST(Dct2MixedRadixTest, InnerErrorIsReturnedUnchangedAndStopsAtItsBlock) {
    using T = TypeParam;
    // check_inner_error_stops expects this very error back from the step, unchanged.
    const auto injected = DctError::fft_error("inner failed");
    // One inner call per block: call 0 is the single-block run, calls 1 and 2
    // are blocks 0 and 1 of the batch.
    test::check_inner_error_stops<T>(mixed<T>(3, 15, test::failing<T>(butterfly<T>(5), 2, injected)), injected);
    // As in the radix-3 line, index 2 makes block 1 of the batch fail after block 0 has run.
    test::check_inner_error_stops<T>(mixed<T>(5, 40, test::failing<T>(butterfly<T>(8), 2, injected)), injected);
    test::check_inner_error_stops<T>(mixed<T>(7, 28, test::failing<T>(butterfly<T>(4), 2, injected)), injected);
}

// The step asks its inner for scratch at every call (radix 5) or once at
// construction (radix 3 and 7); either way the inner gets exactly its share.
TYPED_TEST(Dct2MixedRadixTest, InnerReceivesItsOwnScratchRegion) {
    using T = TypeParam;
    for (unsigned p : {3u, 5u, 7u}) {
        // The inner has length 6 and asks for 11 scratch, laid out after the step's own p × 6. For
        // p = 5 that is 30 + 11 = 41, with the inner region at indices 30 to 40.
        const auto ex = mixed<T>(p, p * 6, test::direct_dct2<T>(6, 11));
        ASSERT_EQ(ex->scratch_length(), p * 6 + 11);
        auto x = test::random_signal<T>(p * 6, p);
        const auto want = test::ref_dct2(x);
        // Three spare zeroed slots beyond the request. The loop below expects NaN exactly in the
        // inner's region, so it relies on the inner marking the scratch it receives; the step's
        // own region and the spare slots must hold no NaN.
        std::vector<T> scratch(ex->scratch_length() + 3, T(0));
        ASSERT_TRUE(ex->execute_with_scratch(x, scratch));
        // execute_with_scratch works in place, so x now holds the transform.
        EXPECT_LE(test::max_rel_error(x, want), test::tolerance<T>(p * 6)) << p;
        for (std::size_t i = 0; i < scratch.size(); ++i) {
            const bool inner_region = i >= p * 6 && i < p * 6 + 11;
            EXPECT_EQ(std::isnan(scratch[i]), inner_region) << "radix " << p << " scratch " << i;
        }
    }
}

TYPED_TEST(Dct2MixedRadixTest, ConstructionRejectsLengthsTheStepCannotServe) {
    using T = TypeParam;
    // The lengths are not multiples of the radix: 10 for 3, 12 for 5, 15 for 7. The panic text
    // must match exactly as written.
    test::expect_panic([] { (void)make_dct2_mixed_radix3<T>(10, butterfly<T>(3)); },
                       "Mixed radix 3 should not be called on sizes no divisible by 3");
    test::expect_panic([] { (void)make_dct2_mixed_radix5<T>(12, butterfly<T>(2)); },
                       "Mixed radix 5 should not be called on sizes no divisible by 5");
    test::expect_panic([] { (void)make_dct2_mixed_radix7<T>(15, butterfly<T>(2)); },
                       "Mixed radix 7 should not be called on sizes no divisible by 7");
    for (unsigned p : {3u, 5u, 7u}) {
        // Length 0 has its own message, checked for each radix through mixed.
        const std::string msg = "Mixed radix " + std::to_string(p) + " cannot be built for length 0";
        test::expect_panic([p] { (void)mixed<T>(p, 0, identity<T>()); }, msg);
    }
}

// Tables of plans far beyond memory report OutOfMemory with their pair count.
TYPED_TEST(Dct2MixedRadixTest, HugeTablesReportOutOfMemory) {
    using T = TypeParam;
    // The error counts table pairs, r × (columns − 1) by the size rule above: radix 3 over an
    // inner of 2m gives 2m − 1, radix 5 gives 2 (m − 1), radix 7 gives 3 (m − 1). Even 7 × 2^58
    // still fits in 64 bits.
    const std::uint64_t m = std::uint64_t{1} << 58;
    // The inner is never run; it only sets the column count and gives the step its inner.
    auto r3 = make_dct2_mixed_radix3<T>(3 * (2 * m), test::direct_dct2<T>(2 * m));
    ASSERT_FALSE(r3);
    EXPECT_EQ(r3.error(), DctError::out_of_memory(2 * m - 1));
    auto r5 = make_dct2_mixed_radix5<T>(5 * m, test::direct_dct2<T>(m));
    ASSERT_FALSE(r5);
    EXPECT_EQ(r5.error(), DctError::out_of_memory(2 * (m - 1)));
    auto r7 = make_dct2_mixed_radix7<T>(7 * m, test::direct_dct2<T>(m));
    ASSERT_FALSE(r7);
    EXPECT_EQ(r7.error(), DctError::out_of_memory(3 * (m - 1)));
}

}  // namespace
}  // namespace kelto
