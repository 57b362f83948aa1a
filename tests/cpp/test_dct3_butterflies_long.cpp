// The DCT-III butterflies of lengths 21 to 64: values against the direct sum,
// batches and operations bit-identical, argument errors, the outputs that come
// out as exact table values or exact zeros, overflow of the doubled inputs,
// and the length-64 step around its inner executor.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "butterflies.h"
#include "butterfly_checks.h"
#include "dct3_cache.h"
#include "executor_contract.h"
#include "inner_executors.h"
#include "planner.h"
#include "reference.h"
#include "twiddles.h"
#include "type3/butterfly64.h"
#include "type3/butterfly_builders.h"
#include "type3/split_radix.h"

namespace kelto {
namespace {

template <class T>
class Dct3LongButterflyTest : public ::testing::Test {};
using Precisions = ::testing::Types<float, double>;
TYPED_TEST_SUITE(Dct3LongButterflyTest, Precisions);

constexpr std::uint64_t kLengths[] = {21, 24, 26, 28, 30, 32, 35, 36, 64};

template <class T>
ExecutorHandle<T> cached(std::uint64_t n) {
    auto h = dct3_cached<T>(n);
    EXPECT_TRUE(h) << n;
    return h ? *h : nullptr;
}

// Values against the long-double direct sum, one to nine blocks per call
// bit-identical to single blocks (grouped lanes and the blocks left over), in
// place equal to out of place, and the argument errors in their order.
TYPED_TEST(Dct3LongButterflyTest, MatchesTheDirectSumInEveryPath) {
    using T = TypeParam;
    for (std::uint64_t n : kLengths) test::check_butterfly<T>(cached<T>(n), n, &test::ref_dct3<T>);
}

// The lengths each butterfly rejects in place (buffer left unchanged), and
// the out-of-place pairs: the input length is tested first.
TYPED_TEST(Dct3LongButterflyTest, RejectsLengthsInTheirOrder) {
    using T = TypeParam;
    struct Case {
        std::uint64_t n;
        std::vector<std::uint64_t> bad;
    };
    const Case cases[] = {{21, {20, 22, 41}},     {24, {23, 25, 47}},     {26, {25, 27, 51}},
                          {28, {27, 29, 30}},     {30, {29, 31, 59, 61}}, {32, {31, 48}},
                          {35, {1, 34, 36, 69}},  {36, {1, 35, 37, 71}},  {64, {32, 63, 65, 96}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.n);
        const auto ex = cached<T>(c.n);
        for (std::uint64_t len : c.bad) {
            auto buf = test::random_signal<T>(len, 4);
            const auto before = buf;
            auto r = ex->execute(buf);
            ASSERT_FALSE(r);
            EXPECT_EQ(r.error(), DctError::invalid_size_multiplier(len, c.n));
            EXPECT_TRUE(test::same_bits(buf, before));
        }
        const std::uint64_t n = c.n;
        struct Pair {
            std::uint64_t in, out;
            DctError want;
        };
        const Pair pairs[] = {{n, 2 * n, DctError::out_of_place_size_doesnt_match(n, 2 * n)},
                              {0, n, DctError::out_of_place_size_doesnt_match(0, n)},
                              {n + 1, n + 2, DctError::invalid_size_multiplier(n + 1, n)},
                              {n, n + 1, DctError::invalid_size_multiplier(n + 1, n)},
                              {n - 1, n, DctError::invalid_size_multiplier(n - 1, n)}};
        for (const Pair& p : pairs) {
            const auto in = test::random_signal<T>(p.in, 5);
            std::vector<T> out(p.out, T(9));
            auto r = ex->execute_out_of_place(in, out);
            ASSERT_FALSE(r);
            EXPECT_EQ(r.error(), p.want);
            EXPECT_TRUE(test::same_bits(out, std::vector<T>(p.out, T(9))));
        }
        std::vector<T> empty;
        EXPECT_TRUE(ex->execute_out_of_place(empty, empty));
    }
    const auto ex = cached<T>(21);
    std::vector<T> odd(22);
    EXPECT_EQ(dct_error_message(ex->execute(odd).error()),
              "Size 22 is assumed to be multiplier of 21 to execute many DFT, but it wasn't");
    std::vector<T> in(21), out(42);
    EXPECT_EQ(dct_error_message(ex->execute_out_of_place(in, out).error()),
              "Input and output sizes doesn't match 21 vs 42");
}

// One block with x[at] = 1: every output is exactly one of `values` with the
// sign of cos(pi at (2k+1) / 2N), or exactly zero where that cosine is zero.
template <class T>
void expect_exact_impulse(std::uint64_t n, std::size_t at, const std::vector<T>& values) {
    SCOPED_TRACE("length " + std::to_string(n) + ", impulse at " + std::to_string(at));
    const auto y = test::impulse_response<T>(cached<T>(n), at);
    for (std::size_t k = 0; k < n; ++k) {
        const test::Ld want = at == 0 ? 0.5L
                                      : test::cos_frac(static_cast<long long>(at * (2 * k + 1)),
                                                       static_cast<long long>(2 * n));
        if (std::fabs(want) < 1e-9L) {
            EXPECT_EQ(y[k], T(0)) << k;
            continue;
        }
        const T* match = nullptr;
        for (const T& v : values)
            if (std::fabs(static_cast<test::Ld>(v) - std::fabs(want)) < 1e-5L) match = &v;
        ASSERT_NE(match, nullptr) << "no table value near " << static_cast<double>(want) << " at " << k;
        EXPECT_EQ(y[k], want > 0 ? *match : -*match) << k;
    }
}

TYPED_TEST(Dct3LongButterflyTest, ImpulsesGiveExactTableValues) {
    using T = TypeParam;
    auto re = [](T x) { return tw<T>(x).re; };
    auto im = [](T x) { return tw<T>(x).im; };
    const T r3 = re(T(1) / T(6));
    const T half = T(0.5);
    const T h = kSqrtHalf<T>;
    // x[0] = 1 gives exactly 1/2 everywhere.
    for (std::uint64_t n : kLengths) expect_exact_impulse<T>(n, 0, {half});

    const std::vector<T> c7 = {re(T(1) / T(14)), re(T(3) / T(14)), im(T(1) / T(7))};  // c1, c3, c5 of pi/14
    expect_exact_impulse<T>(21, 3, c7);
    expect_exact_impulse<T>(21, 7, {r3});
    expect_exact_impulse<T>(24, 12, {h});
    expect_exact_impulse<T>(24, 3, {re(T(1) / T(16)), im(T(1) / T(16)), re(T(3) / T(16)), im(T(3) / T(16))});
    expect_exact_impulse<T>(24, 8, {r3});
    expect_exact_impulse<T>(26, 13, {h});
    std::vector<T> c26;
    for (int k = 1; k <= 6; ++k) {
        c26.push_back(re(T(k) / T(26)));
        c26.push_back(im(T(k) / T(26)));
    }
    expect_exact_impulse<T>(26, 2, c26);
    expect_exact_impulse<T>(28, 14, {h});
    expect_exact_impulse<T>(28, 4, c7);
    expect_exact_impulse<T>(28, 7, {re(T(1) / T(8)), im(T(1) / T(8))});
    expect_exact_impulse<T>(30, 15, {h});
    expect_exact_impulse<T>(30, 10, {r3});
    expect_exact_impulse<T>(30, 20, {half, T(1)});
    expect_exact_impulse<T>(30, 6, {re(T(1) / T(10)), im(T(1) / T(5))});
    expect_exact_impulse<T>(32, 16, {h});
    expect_exact_impulse<T>(64, 32, {h});

    // Length 32: x_0 = 2 gives exactly 1 everywhere.
    std::vector<T> two(32, T(0));
    two[0] = T(2);
    ASSERT_TRUE(cached<T>(32)->execute(two));
    EXPECT_EQ(two, std::vector<T>(32, T(1)));

    // Length 35: the outputs of the middle row output skip the odd columns,
    // so an impulse at x_5, x_15 or x_25 leaves them exactly zero.
    for (std::size_t at : {5u, 15u, 25u}) {
        const auto y = test::impulse_response<T>(cached<T>(35), at);
        for (std::size_t k : {3u, 10u, 17u, 24u, 31u}) EXPECT_EQ(y[k], T(0)) << at << " " << k;
    }
}

// The doubled first inputs of the folded odd halves overflow although the
// exact transform is finite; half that input stays finite. A NaN spoils only
// its own block.
TYPED_TEST(Dct3LongButterflyTest, DoubledInputsOverflowAndNaNsStayInTheirBlock) {
    using T = TypeParam;
    const T big = std::is_same_v<T, float> ? T(3e38f) : T(1e308);
    const T fits = std::is_same_v<T, float> ? T(1.5e38f) : T(8e307);
    const T inf = std::numeric_limits<T>::infinity();
    for (std::uint64_t n : {32u, 64u}) {
        SCOPED_TRACE(n);
        const auto ex = cached<T>(n);
        std::vector<T> x(n, T(0));
        x[1] = big;
        ASSERT_TRUE(ex->execute(x));
        for (std::size_t k = 0; k < n; ++k) EXPECT_EQ(x[k], k < n / 2 ? inf : -inf) << k;
        std::fill(x.begin(), x.end(), T(0));
        x[1] = fits;
        ASSERT_TRUE(ex->execute(x));
        for (std::size_t k = 0; k < n; ++k) EXPECT_TRUE(std::isfinite(x[k])) << k;

        for (std::size_t at : {std::size_t{0}, std::size_t{1}, n / 2, n - 1}) {
            auto batch = test::random_signal<T>(3 * n, 12);
            std::vector<T> first(batch.begin(), batch.begin() + n), last(batch.begin() + 2 * n, batch.end());
            ASSERT_TRUE(ex->execute(first));
            ASSERT_TRUE(ex->execute(last));
            batch[n + at] = std::numeric_limits<T>::quiet_NaN();
            ASSERT_TRUE(ex->execute(batch));
            for (std::size_t k = 0; k < n; ++k) {
                EXPECT_EQ(test::bits_of(batch[k]), test::bits_of(first[k]));
                EXPECT_TRUE(std::isnan(batch[n + k])) << at << " " << k;
                EXPECT_EQ(test::bits_of(batch[2 * n + k]), test::bits_of(last[k]));
            }
        }
    }
}

// Length 32 is one split step over the length-16 and length-8 kernels: the
// split-radix executor over those two cells gives the same bits.
TYPED_TEST(Dct3LongButterflyTest, Length32IsTheSplitStepOverTheShorterButterflies) {
    using T = TypeParam;
    auto step = make_dct3_split_radix<T>(32, cached<T>(16), cached<T>(8));
    ASSERT_TRUE(step);
    const auto ex = cached<T>(32);
    for (unsigned seed : {1u, 2u, 3u}) {
        const auto x = test::random_signal<T>(5 * 32, seed);
        std::vector<T> want(x.size()), got(x.size());
        ASSERT_TRUE((*step)->execute_out_of_place(x, want));
        ASSERT_TRUE(ex->execute_out_of_place(x, got));
        EXPECT_TRUE(test::same_bits(got, want)) << seed;
    }
}

// Length 64 is the split step of length 64 around its inner length-32
// executor: the written step (the split-radix executor over the same inner
// and the length-16 cell) gives the same bits, whatever the inner.
TYPED_TEST(Dct3LongButterflyTest, Length64IsTheSplitStepAroundItsInner) {
    using T = TypeParam;
    // The cell of 64 around the cell of 32, and the same step around a
    // stand-in that is not a DCT-III at all, so the comparison cannot pass by
    // two correct transforms agreeing closely.
    const auto* cell = dynamic_cast<const Dct3Butterfly64<T>*>(cached<T>(64).get());
    ASSERT_NE(cell, nullptr);
    ASSERT_EQ(cell->inner(), cached<T>(32));
    const ExecutorHandle<T> standin = test::direct_dct2<T>(32);
    const std::pair<ExecutorHandle<T>, ExecutorHandle<T>> cases[] = {
        {cached<T>(64), cached<T>(32)}, {make_dct3_butterfly64<T>(standin), standin}};
    for (const auto& [ex, inner] : cases) {
        auto step = make_dct3_split_radix<T>(64, inner, cached<T>(16));
        ASSERT_TRUE(step);
        for (unsigned seed : {1u, 2u, 3u}) {
            const auto x = test::random_signal<T>(3 * 64, seed);
            std::vector<T> want(x.size()), got(x.size());
            ASSERT_TRUE((*step)->execute_out_of_place(x, want));
            ASSERT_TRUE(ex->execute_out_of_place(x, got));
            EXPECT_TRUE(test::same_bits(got, want)) << seed;
        }
    }

    // With every odd input zero, both halves of the output are the inner's
    // output on the even inputs, bit for bit.
    const auto inner = cached<T>(32);
    auto x = test::random_signal<T>(64, 7);
    std::vector<T> even(32);
    for (std::size_t j = 0; j < 32; ++j) {
        x[2 * j + 1] = T(0);
        even[j] = x[2 * j];
    }
    ASSERT_TRUE(inner->execute(even));
    ASSERT_TRUE(cached<T>(64)->execute(x));
    for (std::size_t k = 0; k < 32; ++k) {
        EXPECT_EQ(test::bits_of(x[k]), test::bits_of(even[k])) << k;
        EXPECT_EQ(test::bits_of(x[63 - k]), test::bits_of(even[k])) << k;
    }
}

// Every block calls the inner executor once; its error ends the call with the
// earlier blocks done and the failing one untouched (the helper's first call
// is a single block, so the failure hits the middle block of the next call). A wrong inner length is
// an internal stop.
TYPED_TEST(Dct3LongButterflyTest, Length64PassesInnerErrorsOn) {
    using T = TypeParam;
    const DctError injected = DctError::fft_error("inner failed");
    test::check_inner_error_stops<T>(
        make_dct3_butterfly64<T>(test::failing<T>(make_dct3_butterfly32<T>(), 2, injected)), injected);
    test::expect_panic([] { (void)make_dct3_butterfly64<T>(cached<T>(16)); },
                       "the DCT-III of length 64 needs an inner DCT-III of length 32, got 16");
}

// The cells hold the butterflies and the planners hand them out; the DCT-III
// and DST-III decompositions that end on these lengths run no FFT.
TYPED_TEST(Dct3LongButterflyTest, PlannersUseTheCellsAndNoFft) {
    using T = TypeParam;
    for (std::uint64_t n : kLengths) {
        SCOPED_TRACE(n);
        const std::string want = n == 64 ? "Dct3Butterfly64(64; Dct3Butterfly32)" : "Dct3Butterfly" + std::to_string(n);
        EXPECT_EQ(cached<T>(n)->describe(), want);
        auto plan = plan_dct3<T>(n);
        ASSERT_TRUE(plan);
        EXPECT_EQ(*plan, cached<T>(n)) << "the planner builds its own instead of taking the cell's";
    }
    struct Case {
        bool dst;
        std::uint64_t n;
        const char* reaches;
    };
    const Case cases[] = {{false, 147, "Dct3Butterfly21"}, {false, 120, "Dct3Butterfly24"},
                          {false, 78, "Dct3Butterfly26"},  {false, 252, "Dct3Butterfly28"},
                          {false, 150, "Dct3Butterfly30"}, {false, 128, "Dct3Butterfly64"},
                          {false, 315, "Dct3Butterfly35"}, {false, 324, "Dct3Butterfly36"},
                          {true, 64, "Dct3Butterfly32"},   {true, 128, "Dct3Butterfly64"},
                          {true, 256, "Dct3Butterfly64"}};
    for (const Case& c : cases) {
        auto plan = c.dst ? plan_dst3<T>(c.n) : plan_dct3<T>(c.n);
        ASSERT_TRUE(plan) << c.n;
        const std::string text = (*plan)->describe();
        EXPECT_NE(text.find(c.reaches), std::string::npos) << text;
        EXPECT_EQ(text.find("Fft"), std::string::npos) << text;
    }
}

}  // namespace
}  // namespace kelto
