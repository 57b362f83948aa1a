// The AVX2/FMA DCT-IV executors: radix 2, mixed radix 2, radix 3 to 19 and
// the butterflies 3, 7, 9, 11, 13 and 27. Values against the long-double
// reference and against the portable twin of the same length, batches
// bit-identical to single calls (whole vector groups and remainders), in
// place equal to out of place, the argument checks, inner failures, the exact
// bits their shared schemes pin, the MDCT round trip over them, and the
// choices of the planner and the cells. Skipped where the processor lacks
// AVX2/FMA, except the planner table, which then expects the portable types.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <type_traits>
#include <vector>

#include "avx/type4/dct4_twiddles.h"
#include "avx/type4/factories.h"
#include "avx_test_support.h"
#include "cpu_features.h"
#include "dct4_cache.h"
#include "executor_contract.h"
#include "mdct_checks.h"
#include "error.h"
#include "inner_executors.h"
#include "planner.h"
#include "reference.h"
#include "type4/butterfly27.h"
#include "type4/butterfly_odd.h"
#include "type4/mixed_radix2.h"
#include "type4/radix11.h"
#include "type4/radix13.h"
#include "type4/radix17.h"
#include "type4/radix19.h"
#include "type4/radix2.h"
#include "type4/radix2_steps.h"
#include "type4/radix3.h"
#include "type4/radix5.h"
#include "type4/radix7.h"
#include "type4/radix9.h"

namespace kelto {
namespace {

using test::avx_suffix;
using test::kAvxLanes;
using test::Ld;
using test::ok;

#define KELTO_NEED_AVX() KELTO_SKIP_WITHOUT_AVX("the vectorised DCT-IV")

template <class T>
class AvxDct4Test : public ::testing::Test {};
using Precisions = ::testing::Types<float, double>;
TYPED_TEST_SUITE(AvxDct4Test, Precisions);

// The radix-p constructor over the planned DCT-IV of n/p.
template <class T>
ExecutorHandle<T> radix(unsigned p, std::uint64_t n, ExecutorHandle<T> inner = nullptr) {
    if (!inner) inner = ok(plan_dct4<T>(n / p));
    switch (p) {
        case 3: return ok(make_dct4_radix3<T>(n, inner));
        case 5: return ok(make_dct4_radix5<T>(n, inner));
        case 7: return ok(make_dct4_radix7<T>(n, inner));
        case 9: return ok(make_dct4_radix9<T>(n, inner));
        case 11: return ok(make_dct4_radix11<T>(n, inner));
        case 13: return ok(make_dct4_radix13<T>(n, inner));
        case 17: return ok(make_dct4_radix17<T>(n, inner));
        case 19: return ok(make_dct4_radix19<T>(n, inner));
        case 2: return ok(n % 4 == 0 ? make_dct4_radix2<T>(n, ok(plan_dct2<T>(n / 2)))
                                       : make_dct4_mixed_radix2<T>(n, ok(plan_dct2<T>(n / 2))));
        case 1: return ok(make_dct4_mixed_radix2<T>(n, ok(plan_dct2<T>(n / 2))));
    }
    return nullptr;
}

// The portable twin of the same decomposition over the same inner executor.
template <class T>
ExecutorHandle<T> portable_radix(unsigned p, std::uint64_t n, ExecutorHandle<T> inner) {
    const char* none = nullptr;
    switch (p) {
        case 3: return ok(dct4_radix_p::make<T, 3>(n, inner, none));
        case 5: return ok(dct4_radix_p::make<T, 5>(n, inner, none));
        case 7: return ok(dct4_radix_p::make<T, 7>(n, inner, none));
        case 9: return ok(dct4_radix_p::make<T, 9>(n, inner, none));
        case 11: return ok(dct4_radix_p::make<T, 11>(n, inner, none));
        case 13: return ok(dct4_radix_p::make<T, 13>(n, inner, none));
        case 17: return ok(dct4_radix_p::make<T, 17>(n, inner, none));
        case 19: return ok(dct4_radix_p::make<T, 19>(n, inner, none));
    }
    return nullptr;
}

// One executor against the reference and against itself: every block of a
// batch of `blocks` within tolerance of the direct sum; the batch in place,
// out of place and block by block bit-identical; the source untouched; a
// scratch longer than asked keeps its tail.
template <class T>
void check_executor(const ExecutorHandle<T>& ex, std::size_t blocks, double tol_factor = 1.0) {
    ASSERT_TRUE(ex);
    const std::uint64_t n = ex->length();
    SCOPED_TRACE(ex->describe() + ", " + std::to_string(blocks) + " blocks");
    const auto x = test::random_signal<T>(n * blocks, static_cast<unsigned>(n + blocks));

    std::vector<T> in_place = x;
    const std::uint64_t s = ex->scratch_length();
    std::vector<T> scratch(s + 5, T(7));
    ASSERT_TRUE(ex->execute_with_scratch(in_place, scratch));
    for (std::size_t i = s; i < scratch.size(); ++i) ASSERT_EQ(scratch[i], T(7));

    std::vector<T> out(x.size(), T(-3));
    const std::vector<T> source = x;
    ASSERT_TRUE(ex->execute_out_of_place(source, out));
    ASSERT_EQ(std::memcmp(source.data(), x.data(), x.size() * sizeof(T)), 0) << "the source was written";
    ASSERT_EQ(std::memcmp(out.data(), in_place.data(), x.size() * sizeof(T)), 0) << "out of place differs";

    for (std::size_t b = 0; b < blocks; ++b) {
        std::vector<T> one(x.begin() + b * n, x.begin() + (b + 1) * n);
        ASSERT_TRUE(ex->execute(one));
        ASSERT_EQ(std::memcmp(one.data(), in_place.data() + b * n, n * sizeof(T)), 0) << "block " << b;
        const auto want = test::ref_dct4(std::vector<T>(x.begin() + b * n, x.begin() + (b + 1) * n));
        ASSERT_LE(test::max_rel_error(one, want), tol_factor * test::tolerance<T>(n)) << "block " << b;
    }
}

struct RadixCase {
    unsigned p;  // 2: radix 2 or mixed radix 2 by N mod 4; 1: mixed radix 2 for any even N
    std::uint64_t n;
};

// Full column groups, masked remainders of every width, and m = 1.
const RadixCase kRadixCases[] = {
    {2, 4}, {2, 12}, {2, 20}, {2, 28}, {2, 36}, {2, 64}, {2, 128}, {2, 2}, {2, 6}, {2, 46}, {2, 58}, {2, 70},
    {1, 12}, {1, 64},
    {3, 3}, {3, 12}, {3, 15}, {3, 21}, {3, 27}, {3, 48}, {3, 69}, {3, 93}, {3, 96},
    {5, 5}, {5, 15}, {5, 20}, {5, 25}, {5, 40}, {5, 45},
    {7, 7}, {7, 21}, {7, 28}, {7, 35}, {7, 63}, {7, 56},
    {9, 9}, {9, 36}, {9, 45}, {9, 72}, {9, 81},
    {11, 11}, {11, 33}, {11, 44}, {11, 66}, {11, 88}, {11, 143},
    {13, 13}, {13, 39}, {13, 52}, {13, 104}, {13, 117},
    {17, 17}, {17, 34}, {17, 51}, {17, 68}, {17, 102}, {17, 136}, {17, 153},
    {19, 19}, {19, 38}, {19, 57}, {19, 76}, {19, 114}, {19, 152}, {19, 171},
};

std::string radix_name(unsigned p, std::uint64_t n) {
    if (p == 1 || (p == 2 && n % 4 != 0)) return "AvxDct4MixedRadix2";
    if (p == 2) return "AvxDct4Radix2";
    return "AvxDct4MixedRadix" + std::to_string(p);
}

TYPED_TEST(AvxDct4Test, DecompositionsMatchTheReference) {
    using T = TypeParam;
    KELTO_NEED_AVX();
    for (const RadixCase& c : kRadixCases) {
        const auto ex = radix<T>(c.p, c.n);
        ASSERT_TRUE(ex);
        EXPECT_EQ(ex->describe().rfind(radix_name(c.p, c.n) + avx_suffix<T>() + "(" + std::to_string(c.n) + "; ", 0), 0u)
            << ex->describe();
        EXPECT_EQ(ex->length(), c.n);
        for (std::size_t blocks : {1, 3}) check_executor<T>(ex, blocks);
    }
}

// The same decomposition, portable and vectorised, over one inner executor:
// equal to rounding (the kernels fuse multiply-adds).
TYPED_TEST(AvxDct4Test, DecompositionsAgreeWithThePortableTwins) {
    using T = TypeParam;
    KELTO_NEED_AVX();
    const double tol = std::is_same_v<T, float> ? 2e-6 : 4e-15;
    for (const RadixCase& c : kRadixCases) {
        if (c.p < 3) continue;
        const auto inner = ok(plan_dct4<T>(c.n / c.p));
        const auto avx = radix<T>(c.p, c.n, inner);
        const auto portable = portable_radix<T>(c.p, c.n, inner);
        ASSERT_EQ(portable->describe().rfind("Dct4RadixP<", 0), 0u) << portable->describe();
        const auto x = test::random_signal<T>(2 * c.n, 3);
        std::vector<T> a(2 * c.n), b(2 * c.n);
        ASSERT_TRUE(avx->execute_out_of_place(x, a));
        ASSERT_TRUE(portable->execute_out_of_place(x, b));
        double scale = 0;
        for (T v : b) scale = std::max(scale, std::abs(double(v)));
        for (std::size_t i = 0; i < a.size(); ++i)
            ASSERT_NEAR(double(a[i]), double(b[i]), tol * scale) << avx->describe() << " at " << i;
    }
    // Radix 2 and mixed radix 2 against the portable executors' constructors
    // under the same inner DCT-II.
    for (std::uint64_t n : {4ull, 12ull, 64ull, 6ull, 46ull}) {
        const auto inner = ok(plan_dct2<T>(n / 2));
        const auto avx = radix<T>(2, n);
        auto table = dct4_half::make_twiddles<T>(n);
        ASSERT_TRUE(table);
        ExecutorHandle<T> portable;
        if (n % 4 == 0) portable = std::make_shared<const Dct4Radix2<T>>(std::move(*table), inner, n, inner->scratch_length());
        else portable = std::make_shared<const Dct4MixedRadix2<T>>(std::move(*table), inner, n, inner->scratch_length());
        const auto x = test::random_signal<T>(n, 5);
        std::vector<T> a(n), b(n);
        ASSERT_TRUE(avx->execute_out_of_place(x, a));
        ASSERT_TRUE(portable->execute_out_of_place(x, b));
        for (std::size_t i = 0; i < n; ++i) ASSERT_NEAR(double(a[i]), double(b[i]), tol * n) << n << " at " << i;
    }
}

// The butterflies from their cells: values, and a block at every position of
// batches of G - 1, G, G + 1 and 2G + 3 blocks gives the same bits.
TYPED_TEST(AvxDct4Test, ButterfliesFromTheCells) {
    using T = TypeParam;
    KELTO_NEED_AVX();
    const std::size_t g = kAvxLanes<T>;
    for (std::uint64_t n : {3ull, 7ull, 9ull, 11ull, 13ull, 27ull}) {
        const auto ex = ok(plan_dct4<T>(n));
        const bool avx = std::is_same_v<T, float> || (n != 7 && n != 27);
        EXPECT_EQ(ex->describe(), avx ? "AvxDct4Butterfly" + std::to_string(n) + avx_suffix<T>()
                                      : n == 7 ? std::string("Dct4ButterflyOdd<7>") : std::string("Dct4Butterfly27"))
            << n;
        EXPECT_EQ(ex->scratch_length(), 0u);
        for (std::size_t blocks : {g - 1, g, g + 1, 2 * g + 3}) check_executor<T>(ex, blocks);
        // One block moved through every position of a batch of zeros and noise.
        const auto block = test::random_signal<T>(n, 11);
        std::vector<T> alone = block;
        ASSERT_TRUE(ex->execute(alone));
        for (std::size_t pos = 0; pos < 2 * g + 3; ++pos) {
            auto batch = test::random_signal<T>(n * (2 * g + 3), static_cast<unsigned>(pos + 20));
            std::copy(block.begin(), block.end(), batch.begin() + pos * n);
            ASSERT_TRUE(ex->execute(batch));
            ASSERT_EQ(std::memcmp(batch.data() + pos * n, alone.data(), n * sizeof(T)), 0) << n << " at " << pos;
        }
    }
}

// Blocks of signed zeros mixed with values, in a batch of two full groups and
// a partial one: each block of the batch, in place and out of place, has the
// bits of the same block transformed alone (the grouped and the single-block
// paths round and sign alike), and the all-zero blocks keep their exact
// zeros.
TYPED_TEST(AvxDct4Test, ButterflyGroupsKeepSignedZerosAndBits) {
    using T = TypeParam;
    KELTO_NEED_AVX();
    const std::size_t g = kAvxLanes<T>;
    for (std::uint64_t n : {3ull, 9ull, 11ull, 13ull, 27ull}) {
        const auto ex = ok(plan_dct4<T>(n));
        if (ex->describe().rfind("Avx", 0) != 0) continue;  // 27 in f64 has no vectorised twin
        const std::size_t blocks = 2 * g + g / 2 + 1;
        const auto noise = test::random_signal<T>(n * blocks, static_cast<unsigned>(n));
        std::vector<T> x(n * blocks);
        for (std::size_t b = 0; b < blocks; ++b)
            for (std::size_t i = 0; i < n; ++i) {
                const T z = b % 6 == 0 || (i + b) % 2 == 1 ? -T(0) : T(0);
                // Block kinds by b mod 3: all zeros (all -0 for b mod 6 = 0),
                // zeros with one value, zeros and noise.
                const std::size_t k = b * n + i;
                x[k] = b % 3 == 0 ? z : b % 3 == 1 ? (i == b % n ? noise[k] : z) : (i % 3 == 0 ? z : noise[k]);
            }
        std::vector<T> batch = x;
        ASSERT_TRUE(ex->execute(batch));
        std::vector<T> out(x.size());
        ASSERT_TRUE(ex->execute_out_of_place(x, out));
        ASSERT_EQ(std::memcmp(out.data(), batch.data(), x.size() * sizeof(T)), 0) << n;
        for (std::size_t b = 0; b < blocks; ++b) {
            const std::vector<T> block(x.begin() + b * n, x.begin() + (b + 1) * n);
            std::vector<T> alone(n);
            ASSERT_TRUE(ex->execute_out_of_place(block, alone));
            ASSERT_EQ(std::memcmp(alone.data(), batch.data() + b * n, n * sizeof(T)), 0) << n << " block " << b;
            if (b % 3 == 0) {
                for (std::size_t i = 0; i < n; ++i) ASSERT_EQ(alone[i], T(0)) << n << " block " << b;
            }
        }
    }
}

TYPED_TEST(AvxDct4Test, ButterfliesAgreeWithThePortableOnes) {
    using T = TypeParam;
    KELTO_NEED_AVX();
    const double tol = std::is_same_v<T, float> ? 2e-6 : 4e-15;
    auto compare = [&](std::uint64_t n, const ExecutorHandle<T>& portable) {
        const auto avx = ok(plan_dct4<T>(n));
        const auto x = test::random_signal<T>(5 * n, 9);
        std::vector<T> a(5 * n), b(5 * n);
        ASSERT_TRUE(avx->execute_out_of_place(x, a));
        ASSERT_TRUE(portable->execute_out_of_place(x, b));
        for (std::size_t i = 0; i < a.size(); ++i) ASSERT_NEAR(double(a[i]), double(b[i]), tol * n) << n << " at " << i;
    };
    compare(3, std::make_shared<const Dct4ButterflyOdd<T, 3>>());
    compare(9, std::make_shared<const Dct4ButterflyOdd<T, 9>>());
    compare(11, std::make_shared<const Dct4ButterflyOdd<T, 11>>());
    compare(13, std::make_shared<const Dct4ButterflyOdd<T, 13>>());
    if constexpr (std::is_same_v<T, float>) {
        compare(7, std::make_shared<const Dct4ButterflyOdd<T, 7>>());
        compare(27, std::make_shared<const Dct4Butterfly27<T>>(make_dct4_butterfly27_twiddles<T>()));
    }
}

// Length 27 is the radix-3 step over three length-9 schemes: the same bits as
// the radix-3 executor over the length-9 butterfly, grouped or alone; mixed
// radix 2 on a multiple of 4 is radix 2 with its sums taken in one sweep: the
// same bits.
TYPED_TEST(AvxDct4Test, SharedSchemesGiveTheSameBits) {
    using T = TypeParam;
    KELTO_NEED_AVX();
    if constexpr (std::is_same_v<T, float>) {
        const auto whole = ok(plan_dct4<T>(27));
        const auto split = radix<T>(3, 27, ok(plan_dct4<T>(9)));
        ASSERT_EQ(split->describe(), "AvxDct4MixedRadix3F(27; AvxDct4Butterfly9F)");
        const auto x = test::random_signal<T>(27 * 11, 2);  // a group of 8 and 3 alone
        std::vector<T> a(x.size()), b(x.size());
        ASSERT_TRUE(whole->execute_out_of_place(x, a));
        ASSERT_TRUE(split->execute_out_of_place(x, b));
        EXPECT_EQ(std::memcmp(a.data(), b.data(), a.size() * sizeof(T)), 0);
    }
    for (std::uint64_t n : {4ull, 12ull, 36ull, 64ull, 200ull}) {
        const auto x = test::random_signal<T>(n * 2, 6);
        std::vector<T> a(x.size()), b(x.size());
        ASSERT_TRUE(radix<T>(2, n)->execute_out_of_place(x, a));
        ASSERT_TRUE(radix<T>(1, n)->execute_out_of_place(x, b));
        EXPECT_EQ(std::memcmp(a.data(), b.data(), a.size() * sizeof(T)), 0) << n;
    }
}

// A unit impulse gives one row of the DCT-IV matrix; applying a transform
// twice gives N/2 times the input; signed zeros survive a zero block.
TYPED_TEST(AvxDct4Test, ImpulsesInvolutionAndZeros) {
    using T = TypeParam;
    KELTO_NEED_AVX();
    const double tol = std::is_same_v<T, float> ? 4e-6 : 1e-14;
    for (std::uint64_t n : {3ull, 7ull, 9ull, 13ull, 27ull, 34ull, 38ull, 46ull, 64ull}) {
        const auto ex = ok(plan_dct4<T>(n));
        for (std::uint64_t q : {std::uint64_t{0}, n / 2, n - 1}) {
            std::vector<T> x(n, T(0));
            x[q] = T(1);
            ASSERT_TRUE(ex->execute(x));
            for (std::uint64_t k = 0; k < n; ++k)
                ASSERT_NEAR(double(x[k]), double(test::cos_frac((2 * q + 1) * (2 * k + 1), 4 * n)), tol)
                    << ex->describe() << " q " << q << " k " << k;
        }
        const auto x = test::random_signal<T>(n, 4);
        std::vector<T> y = x;
        ASSERT_TRUE(ex->execute(y));
        ASSERT_TRUE(ex->execute(y));
        for (std::uint64_t k = 0; k < n; ++k) ASSERT_NEAR(double(y[k]), double(x[k]) * n / 2.0, tol * n) << n;
        std::vector<T> z(n, T(0));
        ASSERT_TRUE(ex->execute(z));
        for (T v : z) ASSERT_EQ(v, T(0)) << n;
    }
}

// The checks of decompositions and butterflies, in their order, before
// anything is written; butterflies ignore scratch of any length.
TYPED_TEST(AvxDct4Test, ArgumentChecks) {
    using T = TypeParam;
    KELTO_NEED_AVX();
    for (const RadixCase& c : {RadixCase{2, 64}, RadixCase{2, 46}, RadixCase{3, 48}, RadixCase{17, 34}}) {
        const auto ex = radix<T>(c.p, c.n);
        const std::uint64_t n = c.n;
        const std::uint64_t s = ex->scratch_length();
        SCOPED_TRACE(ex->describe());
        EXPECT_GE(s, n);
        std::vector<T> data(n + 1, T(1)), scratch(s, T(0)), short_scratch(s - 1);
        EXPECT_EQ(ex->execute_with_scratch(data, scratch).error(), DctError::invalid_size_multiplier(n + 1, n));
        EXPECT_EQ(ex->execute(data).error(), DctError::invalid_size_multiplier(n + 1, n));
        for (T v : data) ASSERT_EQ(v, T(1));
        std::vector<T> one(n, T(1)), two(2 * n);
        EXPECT_EQ(ex->execute_with_scratch(one, short_scratch).error(), DctError::invalid_scratch_size(s, s - 1));
        std::vector<T> empty;
        EXPECT_EQ(ex->execute_with_scratch(empty, short_scratch).error(), DctError::invalid_scratch_size(s, s - 1));
        EXPECT_TRUE(ex->execute_with_scratch(empty, scratch));
        EXPECT_TRUE(ex->execute(empty));
        EXPECT_EQ(ex->execute_out_of_place_with_scratch(data, one, scratch).error(),
                  DctError::invalid_size_multiplier(n + 1, n));
        EXPECT_EQ(ex->execute_out_of_place_with_scratch(one, data, scratch).error(),
                  DctError::invalid_size_multiplier(n + 1, n));
        EXPECT_EQ(ex->execute_out_of_place_with_scratch(two, one, scratch).error(),
                  DctError::out_of_place_size_doesnt_match(2 * n, n));
        EXPECT_EQ(ex->execute_out_of_place_with_scratch(one, two, short_scratch).error(),
                  DctError::out_of_place_size_doesnt_match(n, 2 * n));
        EXPECT_EQ(ex->execute_out_of_place_with_scratch(one, one, short_scratch).error(),
                  DctError::invalid_scratch_size(s, s - 1));
        for (T v : one) ASSERT_EQ(v, T(1));
    }
    for (std::uint64_t n : {3ull, 9ull, 13ull, 27ull}) {
        const auto ex = ok(plan_dct4<T>(n));
        std::vector<T> data(n + 1, T(2)), out(n), empty;
        EXPECT_EQ(ex->execute(data).error(), DctError::invalid_size_multiplier(n + 1, n));
        EXPECT_EQ(ex->execute_out_of_place(data, out).error(), DctError::invalid_size_multiplier(n + 1, n));
        std::vector<T> two(2 * n);
        EXPECT_EQ(ex->execute_out_of_place(two, out).error(), DctError::out_of_place_size_doesnt_match(2 * n, n));
        for (T v : data) ASSERT_EQ(v, T(2));
        EXPECT_TRUE(ex->execute(empty));
        EXPECT_TRUE(ex->execute_out_of_place(empty, empty));
        std::vector<T> x(n, T(1));
        std::vector<T> scratch(3, T(5));
        EXPECT_TRUE(ex->execute_with_scratch(x, empty));
        EXPECT_TRUE(ex->execute_with_scratch(x, scratch));
        for (T v : scratch) ASSERT_EQ(v, T(5));
    }
}

// An inner failure on the second block: the first block transformed, the
// second untouched, the inner error returned unchanged.
TYPED_TEST(AvxDct4Test, InnerFailureStopsAtItsBlock) {
    using T = TypeParam;
    KELTO_NEED_AVX();
    const DctError boom = DctError::fft_error("inner failed");
    for (unsigned p : {2u, 3u, 19u}) {
        const std::uint64_t n = p == 2 ? 64 : 2 * p;
        const auto good = p == 2 ? ok(plan_dct2<T>(n / 2)) : ok(plan_dct4<T>(n / p));
        const auto bad = test::failing<T>(good, 1, boom);
        const auto ex = p == 2 ? ok(make_dct4_radix2<T>(n, bad)) : radix<T>(p, n, bad);
        const auto x = test::random_signal<T>(3 * n, 8);
        std::vector<T> y = x;
        const auto r = ex->execute(y);
        ASSERT_FALSE(r);
        EXPECT_EQ(r.error(), boom);
        std::vector<T> first(x.begin(), x.begin() + n);
        ASSERT_TRUE(radix<T>(p, n)->execute(first));
        EXPECT_EQ(std::memcmp(y.data(), first.data(), n * sizeof(T)), 0) << p;
        EXPECT_EQ(std::memcmp(y.data() + n, x.data() + n, 2 * n * sizeof(T)), 0) << p;
    }
}

TYPED_TEST(AvxDct4Test, ConstructorsCheckTheInnerLength) {
    using T = TypeParam;
    KELTO_NEED_AVX();
    const auto four = ok(plan_dct4<T>(4));
    const std::string m17 = test::panic_text([&] { (void)make_dct4_radix17<T>(17 * 5, four); });
    EXPECT_NE(m17.find("DCT-IV Mixed-Radix-17 length DCTs must be one seventeenth of DCT-IV"), std::string::npos) << m17;
    EXPECT_NE(m17.find('4'), std::string::npos) << m17;
    EXPECT_NE(m17.find('5'), std::string::npos) << m17;
    const std::string m3 = test::panic_text([&] { (void)make_dct4_radix3<T>(15, four); });
    EXPECT_NE(m3.find("DCT-IV Mixed-Radix-3 length DCTs must be third of DCT-IV"), std::string::npos) << m3;
    const std::string m2 = test::panic_text([&] { (void)make_dct4_radix2<T>(16, ok(plan_dct2<T>(4))); });
    EXPECT_NE(m2.find("DCT-II even length DCTs must be half of DCT-IV"), std::string::npos) << m2;
    const std::string m9 = test::panic_text([&] { (void)make_dct4_radix9<T>(18, four); });
    EXPECT_NE(m9, "no panic");
}

// The split-form tables: cosines then sines per group, zero lanes past the
// last index, the angles of the definition.
TYPED_TEST(AvxDct4Test, SplitFormTables) {
    using T = TypeParam;
    const std::size_t lanes = kAvxLanes<T>;
    const double tol = std::is_same_v<T, float> ? 1e-6 : 1e-15;
    {
        const std::uint64_t big_n = 46, n = 23;
        const auto t = *make_avx_dct4_radix2_twiddles<T>(n, big_n);
        ASSERT_EQ(t.size(), 2 * ((n + lanes - 1) / lanes));
        for (std::size_t i = 0; i < t.size() / 2 * lanes; ++i) {
            const T c = lane_of(t[2 * (i / lanes)], i % lanes);
            const T s = lane_of(t[2 * (i / lanes) + 1], i % lanes);
            if (i >= n) {
                EXPECT_EQ(c, T(0));
                EXPECT_EQ(s, T(0));
                continue;
            }
            EXPECT_NEAR(c, double(test::cos_frac(2 * i + 1, 4 * big_n)), tol);
            EXPECT_NEAR(s, double(test::sin_frac(2 * i + 1, 4 * big_n)), tol);
        }
    }
    {
        const std::uint64_t p = 7, m = 5, big_n = 35;
        const auto t = *make_avx_dct4_mixed_radix_twiddles<T>(p, m, big_n);
        const std::size_t groups = (m + lanes - 1) / lanes;
        ASSERT_EQ(t.size(), (p - 1) * groups);
        for (std::size_t g = 0; g < groups; ++g)
            for (std::size_t j = 0; j < 3; ++j)
                for (std::size_t l = 0; l < lanes; ++l) {
                    const std::size_t k = g * lanes + l;
                    const T c = lane_of(t[(g * 3 + j) * 2], l);
                    const T s = lane_of(t[(g * 3 + j) * 2 + 1], l);
                    if (k >= m) {
                        EXPECT_EQ(c, T(0));
                        EXPECT_EQ(s, T(0));
                        continue;
                    }
                    // (3 - j) pi (2k + 1) / (2N)
                    EXPECT_NEAR(c, double(test::cos_frac((3 - j) * (2 * k + 1), 2 * big_n)), tol);
                    EXPECT_NEAR(s, double(test::sin_frac((3 - j) * (2 * k + 1), 2 * big_n)), tol);
                }
    }
}

// Princen-Bradley windowed MDCT frames through the planner (its DCT-IV runs
// on the vectorised executors), overlapped and added after the IMDCT, give the
// signal back times N/2.
TYPED_TEST(AvxDct4Test, MdctRoundTripOverTheVectorisedDct4) {
    using T = TypeParam;
    KELTO_NEED_AVX();
    for (std::uint64_t n : {46ull, 64ull, 76ull, 90ull, 120ull}) {
        const auto fwd = ok(plan_mdct<T>(n));
        const auto inv = ok(plan_imdct<T>(n));
        ASSERT_NE(fwd->describe().find("AvxDct4"), std::string::npos) << fwd->describe();
        test::check_windowed_overlap_add<T>(fwd, inv, n, 5, 12);
    }
}

// What the planner builds, by describe(): the vectorised twins on AVX2/FMA,
// the portable types elsewhere.
TYPED_TEST(AvxDct4Test, PlannerChoices) {
    using T = TypeParam;
    const bool avx = cpu_has_avx2_fma();
    const bool f32 = std::is_same_v<T, float>;
    const std::string s = avx_suffix<T>();
    struct Row {
        std::uint64_t n;
        std::string with_avx;
        std::string without;
    };
    const Row rows[] = {
        {3, "AvxDct4Butterfly3" + s, "Dct4ButterflyOdd<3>"},
        {7, f32 ? "AvxDct4Butterfly7F" : "Dct4ButterflyOdd<7>", "Dct4ButterflyOdd<7>"},
        {11, "AvxDct4Butterfly11" + s, "Dct4ButterflyOdd<11>"},
        {27, f32 ? "AvxDct4Butterfly27F" : "Dct4Butterfly27", "Dct4Butterfly27"},
        {15, "AvxDct4MixedRadix5" + s + "(15; AvxDct4Butterfly3" + s + ")", "Dct4RadixP<5>(15; Dct4ButterflyOdd<3>)"},
        {81, "AvxDct4MixedRadix9" + s + "(81; AvxDct4Butterfly9" + s + ")", "Dct4RadixP<9>(81; Dct4ButterflyOdd<9>)"},
        {34, "AvxDct4MixedRadix17" + s + "(34; Dct4ButterflyPow2<2, 2>)", "Dct4RadixP<17>(34; Dct4ButterflyPow2<2, 2>)"},
        {38, "AvxDct4MixedRadix19" + s + "(38; Dct4ButterflyPow2<2, 2>)", "Dct4RadixP<19>(38; Dct4ButterflyPow2<2, 2>)"},
        {143, "AvxDct4MixedRadix11" + s + "(143; AvxDct4Butterfly13" + s + ")",
         "Dct4RadixP<11>(143; Dct4ButterflyOdd<13>)"},
        {48, "AvxDct4MixedRadix3" + s + "(48; Dct4ButterflyPow2<16, 22>)", "Dct4RadixP<3>(48; Dct4ButterflyPow2<16, 22>)"},
    };
    for (const Row& r : rows) {
        const auto ex = ok(plan_dct4<T>(r.n));
        ASSERT_TRUE(ex);
        EXPECT_EQ(ex->describe(), avx ? r.with_avx : r.without) << r.n;
    }
    // Radix 2 and mixed radix 2 over a DCT-II of half the length.
    for (std::uint64_t n : {64ull, 46ull}) {
        const std::string d = ok(plan_dct4<T>(n))->describe();
        const std::string want = (avx ? std::string("Avx") : std::string()) +
                                 (n == 64 ? "Dct4Radix2" : "Dct4MixedRadix2") + (avx ? s : "") + "(" +
                                 std::to_string(n) + "; ";
        EXPECT_EQ(d.rfind(want, 0), 0u) << d;
    }
}

}  // namespace
}  // namespace kelto
