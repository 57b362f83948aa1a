// The AVX2/FMA split-radix DCT-II butterflies 32, 64, 128, 256 and 512 as the
// cache cells hand them out: values against the long-double reference,
// batches bit-identical to single calls, in place equal to out of place, the
// frame's checks; the composites equal their written step over their inner
// executors bit for bit and pass an inner error on unchanged; the 64 carries
// the 32's scheme for its even outputs. The split-radix executor of any length
// divisible by 4 is the same step, bit for bit, also where its quarter ends
// in a partial vector. Skipped without AVX2/FMA.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <string>
#include <type_traits>
#include <vector>

#include "avx/avx_twiddles.h"
#include "avx/type2/long_butterflies.h"
#include "avx_test_support.h"
#include "butterfly_checks.h"
#include "cpu_features.h"
#include "dct2_cache.h"
#include "error.h"
#include "inner_executors.h"
#include "planner.h"
#include "reference.h"
#include "type2/split_radix.h"

namespace kelto {
namespace {

using test::bits_of;
using test::dct2_cell;
using test::fused;
using test::is_f32;
using test::random_signal;
using test::run;
using test::same_bits;

#define KELTO_NEED_AVX() KELTO_SKIP_WITHOUT_AVX("the vectorised butterflies")

// cos θj and sin θj of the split-radix table of n, lane by lane.
template <class T>
void rotations(std::size_t n, std::vector<T>& cs, std::vector<T>& sn) {
    const auto table = make_split_radix_twiddles<T>(n);
    constexpr unsigned L = test::kAvxLanes<T>;
    for (std::size_t j = 0; j < n / 4; ++j) {
        cs.push_back(T(lane_of(table[2 * (j / L)], unsigned(j % L))));
        sn.push_back(T(lane_of(table[2 * (j / L) + 1], unsigned(j % L))));
    }
}

// One block of the composite step, written out over the given inner
// executors, for any length divisible by 4.
template <class T>
std::vector<T> composite_step(const std::vector<T>& x, const ExecutorHandle<T>& half,
                              const ExecutorHandle<T>& quarter) {
    const std::size_t n = x.size(), h = n / 2, q = n / 4;
    std::vector<T> cs, sn;
    rotations<T>(n, cs, sn);
    std::vector<T> hb(h), qb(h), d(h);
    for (std::size_t i = 0; i < h; ++i) {
        hb[i] = x[i] + x[n - 1 - i];
        d[i] = x[i] - x[n - 1 - i];
    }
    for (std::size_t j = 0; j < q; ++j) {
        qb[j] = fused(cs[j], d[j], sn[j] * d[h - 1 - j]);
        const T s = fused(cs[j], d[h - 1 - j], -(sn[j] * d[j]));
        qb[h - 1 - j] = j % 2 ? -s : s;
    }
    EXPECT_TRUE(half->execute(hb));
    EXPECT_TRUE(quarter->execute(qb));
    std::vector<T> y(n);
    y[0] = hb[0];
    y[1] = qb[0];
    y[2] = hb[1];
    for (std::size_t i = 1; i < q; ++i) {
        const T o = (q + i) % 2 == 0 ? -qb[q + q - i] : qb[q + q - i];
        y[4 * i - 1] = qb[i] + o;
        y[4 * i] = hb[2 * i];
        y[4 * i + 1] = qb[i] - o;
        y[4 * i + 2] = hb[2 * i + 1];
    }
    y[n - 1] = -qb[q];
    return y;
}

template <class T>
class AvxDct2LongSplit : public ::testing::Test {};
using Precisions = ::testing::Types<float, double>;
TYPED_TEST_SUITE(AvxDct2LongSplit, Precisions);

TYPED_TEST(AvxDct2LongSplit, CellsHoldTheTwinAndMatchTheReference) {
    using T = TypeParam;
    KELTO_NEED_AVX();
    const std::string suffix = test::avx_suffix<T>();
    for (std::size_t n : {32, 64, 128, 256, 512}) {
        SCOPED_TRACE(n);
        const auto ex = dct2_cell<T>(n);
        const std::string name = "AvxDct2Butterfly" + std::to_string(n) + suffix;
        if (n <= 64)
            EXPECT_EQ(ex->describe(), name);
        else
            EXPECT_EQ(ex->describe(), name + "(" + std::to_string(n) + "; " + dct2_cell<T>(n / 2)->describe() + ", " +
                                          dct2_cell<T>(n / 4)->describe() + ")");
        test::check_butterfly<T>(ex, n, &test::ref_dct2<T>);
        // A block of equal values and an impulse at the first sample.
        const auto flat = run<T>(ex, std::vector<T>(n, T(0.5)));
        EXPECT_NEAR(flat[0], 0.5 * double(n), 1e-12 * double(n) + (is_f32<T>() ? 1e-4 : 0.0));
        for (std::size_t k = 1; k < n; ++k) EXPECT_NEAR(flat[k], 0.0, is_f32<T>() ? 1e-5 : 1e-13) << k;
        const auto first = test::impulse_response<T>(ex, 0);
        for (std::size_t k = 0; k < n; ++k)
            EXPECT_NEAR(first[k], double(test::cos_frac((long long)k, 2 * (long long)n)), is_f32<T>() ? 1e-6 : 1e-15)
                << k;
    }
}

TYPED_TEST(AvxDct2LongSplit, FrameArgumentErrors) {
    using T = TypeParam;
    KELTO_NEED_AVX();
    for (std::size_t n : {32, 64, 128, 512}) test::check_length_errors<T>(dct2_cell<T>(n), true);
}

TYPED_TEST(AvxDct2LongSplit, CompositesAreTheirStepOverTheInnerExecutors) {
    using T = TypeParam;
    KELTO_NEED_AVX();
    for (std::size_t n : {128, 256, 512}) {
        SCOPED_TRACE(n);
        const auto ex = dct2_cell<T>(n);
        const auto x = random_signal<T>(2 * n, 11);
        const auto got = run<T>(ex, x);
        for (std::size_t b = 0; b < 2; ++b) {
            const std::vector<T> block(x.begin() + b * n, x.begin() + (b + 1) * n);
            const auto want = composite_step<T>(block, dct2_cell<T>(n / 2), dct2_cell<T>(n / 4));
            EXPECT_TRUE(same_bits(std::vector<T>(got.begin() + b * n, got.begin() + (b + 1) * n), want));
        }
    }
}

// The split-radix executor the constructor builds, at lengths whose quarter
// leaves every remainder modulo the lane count (and N = 4, 8, below one
// vector), equals the written step over its planned inner executors bit for
// bit: the masked last step of the fold and the scalar steps of the
// recombination perform the operations of the whole-vector steps.
TYPED_TEST(AvxDct2LongSplit, SplitRadixOfAnyQuarterIsItsStep) {
    using T = TypeParam;
    KELTO_NEED_AVX();
    for (std::size_t q : {1, 2, 3, 4, 5, 6, 7, 9, 11, 17, 19, 67, 268}) {
        const std::size_t n = 4 * q;
        SCOPED_TRACE(n);
        const auto half = *plan_dct2<T>(n / 2), quarter = *plan_dct2<T>(n / 4);
        const auto ex = *make_dct2_split_radix<T>(n, half, quarter);
        ASSERT_TRUE(ex->describe().starts_with("AvxDct2SplitRadix")) << ex->describe();
        const auto x = random_signal<T>(2 * n, unsigned(q));
        const auto got = run<T>(ex, x);
        for (std::size_t b = 0; b < 2; ++b) {
            const std::vector<T> block(x.begin() + b * n, x.begin() + (b + 1) * n);
            EXPECT_TRUE(same_bits(std::vector<T>(got.begin() + b * n, got.begin() + (b + 1) * n),
                                  composite_step<T>(block, half, quarter)))
                << "block " << b;
        }
    }
}

// An inner error ends the call at once: earlier blocks keep their results,
// the failing block and later ones are not written.
TYPED_TEST(AvxDct2LongSplit, CompositePassesAnInnerErrorOn) {
    using T = TypeParam;
    KELTO_NEED_AVX();
    constexpr unsigned L = test::kAvxLanes<T>;
    std::array<AvxStore<T>, 128 / (2 * L)> table;
    const auto t = make_split_radix_twiddles<T>(128);
    std::copy(t.begin(), t.end(), table.begin());
    const DctError boom = DctError::invalid_scratch_size(7, 3);
    for (int fail_at : {0, 1, 2, 3}) {  // half, quarter of block 0, then of block 1
        SCOPED_TRACE(fail_at);
        const bool half_fails = fail_at % 2 == 0;
        auto half = dct2_cell<T>(64), quarter = dct2_cell<T>(32);
        (half_fails ? half : quarter) = test::failing<T>(half_fails ? half : quarter, fail_at / 2, boom);
        ExecutorHandle<T> ex;
        if constexpr (is_f32<T>()) ex = make_avx_dct2_butterfly128f(table, half, quarter);
        else ex = make_avx_dct2_butterfly128d(table, half, quarter);
        const auto x = random_signal<T>(3 * 128, 5);
        auto buf = x;
        const auto r = ex->execute(buf);
        ASSERT_FALSE(r);
        EXPECT_EQ(r.error(), boom);
        const std::size_t done = std::size_t(fail_at / 2);
        const auto want = run<T>(dct2_cell<T>(128), std::vector<T>(x.begin(), x.begin() + done * 128));
        EXPECT_TRUE(same_bits(std::vector<T>(buf.begin(), buf.begin() + done * 128), want));
        EXPECT_TRUE(same_bits(std::vector<T>(buf.begin() + done * 128, buf.end()),
                              std::vector<T>(x.begin() + done * 128, x.end())));
    }
}

// The even outputs of the 64 are the 32's transform of the fold, bit for bit.
TYPED_TEST(AvxDct2LongSplit, SixtyFourCarriesTheThirtyTwo) {
    using T = TypeParam;
    KELTO_NEED_AVX();
    for (unsigned seed = 1; seed <= 5; ++seed) {
        const auto x = random_signal<T>(64, seed);
        std::vector<T> e(32);
        for (std::size_t n = 0; n < 32; ++n) e[n] = x[n] + x[63 - n];
        const auto y = run<T>(dct2_cell<T>(64), x);
        const auto want = run<T>(dct2_cell<T>(32), e);
        for (std::size_t k = 0; k < 32; ++k) EXPECT_EQ(bits_of(y[2 * k]), bits_of(want[k])) << k;
    }
}

}  // namespace
}  // namespace kelto
