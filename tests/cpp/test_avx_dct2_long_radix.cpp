// The AVX2/FMA DCT-II butterflies 36 and 216 (radix 6) as the cache cells
// hand them out: values against the long-double reference (every impulse
// position of the 36, the run ends of the 216), batches bit-identical to
// single calls, in place equal to out of place, the frame's checks; the 216
// equals its written step over the cached 36 bit for bit and passes an
// inner error on. Skipped without AVX2/FMA.
#include <gtest/gtest.h>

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
#include "reference.h"

namespace kelto {
namespace {

using test::dct2_cell;
using test::fused;
using test::is_f32;
using test::random_signal;
using test::run;
using test::same_bits;

#define KELTO_NEED_AVX() KELTO_SKIP_WITHOUT_AVX("the vectorised butterflies")

// One block of 216 through the radix-6 step, written out over `dct36`.
template <class T>
std::vector<T> radix6_step(const std::vector<T>& x, const ExecutorHandle<T>& dct36) {
    constexpr std::size_t m = 36, L = test::kAvxLanes<T>;
    const auto table = make_radix6_twiddles<T>(216);
    auto row = [&](std::size_t r, std::size_t k) { return T(lane_of(table[7 * (k / L) + r], unsigned(k % L))); };
    std::vector<T> w(216);
    for (std::size_t k = 0; k < m; ++k) {
        const T a0 = x[k], a1 = x[2 * m - 1 - k], a2 = x[2 * m + k];
        const T a3 = x[4 * m - 1 - k], a4 = x[4 * m + k], a5 = x[6 * m - 1 - k];
        const T p = (a1 + a4) + (a2 + a3), q = (a2 - a3) + (a1 - a4), r = (a1 - a4) - (a2 - a3);
        const T u = (T(2) * a0 + q) - T(2) * a5, v = (T(2) * a0 - p) + T(2) * a5;
        const T wt = ((a1 + a4) - (a2 + a3)) * row(3, k), h = (a0 - q) - a5;
        w[k] = (a0 + p) + a5;
        w[m + k] = fused(u, row(0, k), r * row(1, k));
        w[2 * m + k] = fused(v, row(2, k), wt);
        w[3 * m + k] = (T(2) * h) * row(4, k);
        w[4 * m + k] = fused(T(2) * row(2, k), fused(v, row(2, k), -wt), -v);
        w[5 * m + k] = fused(u, row(5, k), r * row(6, k));
    }
    EXPECT_TRUE(dct36->execute(w));
    std::vector<T> y(216);
    y[0] = w[0];
    for (std::size_t j = 1; j < 6; ++j) y[j] = T(0.5) * w[m * j];
    for (std::size_t i = 1; i < m; ++i) {
        y[6 * i] = w[i];
        for (std::size_t j = 1; j < 6; ++j) y[6 * i + j] = w[m * j + i] - y[6 * (i - 1) + 6 - j];
    }
    return y;
}

template <class T>
class AvxDct2LongRadix : public ::testing::Test {};
using Precisions = ::testing::Types<float, double>;
TYPED_TEST_SUITE(AvxDct2LongRadix, Precisions);

TYPED_TEST(AvxDct2LongRadix, CellsHoldTheTwinAndMatchTheReference) {
    using T = TypeParam;
    KELTO_NEED_AVX();
    const std::string suffix = test::avx_suffix<T>();
    struct Case {
        std::size_t n;
        std::string inner;  // the inner cell, or empty
        std::vector<std::size_t> impulses;
    };
    std::vector<std::size_t> every36;
    for (std::size_t i = 0; i < 36; ++i) every36.push_back(i);
    std::vector<std::size_t> ends216 = {0, 35, 36, 71, 72, 107, 108, 143, 144, 179, 180, 215};
    for (std::size_t i : {28, 100, 172})
        for (std::size_t d = 0; d < 16; ++d) ends216.push_back(i + d);
    const Case cases[] = {{36, "", every36},
                          {216, "36", ends216},
                          {81, "27", {0, 27, 53, 54, 80}},
                          {49, "", {0, 3, 5, 6, 24, 48}},
                          {243, is_f32<T>() ? "81" : "27", {0, 3, 4, 9, 242}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.n);
        const auto ex = dct2_cell<T>(c.n);
        std::string name = "AvxDct2Butterfly" + std::to_string(c.n) + suffix;
        if (!c.inner.empty()) name += "(" + std::to_string(c.n) + "; " + dct2_cell<T>(std::stoul(c.inner))->describe() + ")";
        EXPECT_EQ(ex->describe(), name);
        test::check_butterfly<T>(ex, c.n, &test::ref_dct2<T>);
        for (std::size_t at : c.impulses) {
            const auto y = test::impulse_response<T>(ex, at);
            for (std::size_t k = 0; k < c.n; ++k)
                ASSERT_NEAR(y[k], double(test::cos_frac((long long)(k * (2 * at + 1)), 2 * (long long)c.n)),
                            is_f32<T>() ? 4e-6 : 1e-14)
                    << "impulse " << at << ", output " << k;
        }
        const auto flat = run<T>(ex, std::vector<T>(c.n, T(1)));
        EXPECT_NEAR(flat[0], double(c.n), is_f32<T>() ? 1e-4 : 1e-12);
        for (std::size_t k = 1; k < c.n; ++k) EXPECT_NEAR(flat[k], 0.0, is_f32<T>() ? 2e-5 : 1e-13) << k;
    }
}

TYPED_TEST(AvxDct2LongRadix, FrameArgumentErrors) {
    using T = TypeParam;
    KELTO_NEED_AVX();
    for (std::size_t n : {36, 216, 81, 243, 49}) {
        SCOPED_TRACE(n);
        const auto ex = dct2_cell<T>(n);
        test::check_length_errors<T>(ex, true);
        // A divisor of the length is no multiple of it either.
        const std::size_t part = n == 216 ? std::size_t(108) : n / 3;
        std::vector<T> buf(part, T(2));
        const auto r = ex->execute(buf);
        ASSERT_FALSE(r);
        EXPECT_EQ(r.error(), DctError::invalid_size_multiplier(part, n));
        EXPECT_TRUE(same_bits(buf, std::vector<T>(part, T(2))));
    }
}

TYPED_TEST(AvxDct2LongRadix, TwoSixteenIsItsStepOverTheThirtySix) {
    using T = TypeParam;
    KELTO_NEED_AVX();
    const auto x = random_signal<T>(2 * 216, 13);
    const auto got = run<T>(dct2_cell<T>(216), x);
    for (std::size_t b = 0; b < 2; ++b) {
        const std::vector<T> block(x.begin() + b * 216, x.begin() + (b + 1) * 216);
        EXPECT_TRUE(same_bits(std::vector<T>(got.begin() + b * 216, got.begin() + (b + 1) * 216),
                              radix6_step<T>(block, dct2_cell<T>(36))));
    }
    // An inner error ends the call: block 0 done, block 1 untouched.
    constexpr std::size_t K = is_f32<T>() ? 35 : 63;
    std::array<AvxStore<T>, K> table;
    const auto t = make_radix6_twiddles<T>(216);
    std::copy(t.begin(), t.end(), table.begin());
    const DctError boom = DctError::invalid_scratch_size(9, 1);
    const auto inner = test::failing<T>(dct2_cell<T>(36), 1, boom);
    ExecutorHandle<T> ex;
    if constexpr (is_f32<T>()) ex = make_avx_dct2_butterfly216f(table, inner);
    else ex = make_avx_dct2_butterfly216d(table, inner);
    auto buf = x;
    const auto r = ex->execute(buf);
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error(), boom);
    EXPECT_TRUE(same_bits(std::vector<T>(buf.begin(), buf.begin() + 216), std::vector<T>(got.begin(), got.begin() + 216)));
    EXPECT_TRUE(same_bits(std::vector<T>(buf.begin() + 216, buf.end()), std::vector<T>(x.begin() + 216, x.end())));
}

// The 81 is its radix-3 step over the cached 27, bit for bit; an error of the
// first inner call leaves the block as it was and makes no further call.
TYPED_TEST(AvxDct2LongRadix, EightyOneIsItsStepOverTheTwentySeven) {
    using T = TypeParam;
    KELTO_NEED_AVX();
    constexpr std::size_t L = test::kAvxLanes<T>;
    const auto table = make_radix3_twiddles<T>(81);
    auto row = [&](std::size_t r, std::size_t k) { return T(lane_of(table[4 * (k / L) + r], unsigned(k % L))); };
    const auto dct27 = dct2_cell<T>(27);
    const auto x = random_signal<T>(2 * 81, 17);
    const auto got = run<T>(dct2_cell<T>(81), x);
    for (std::size_t b = 0; b < 2; ++b) {
        const T* in = x.data() + b * 81;
        std::vector<T> u0(27), u1(27), u2(27);
        for (std::size_t k = 0; k < 27; ++k) {
            const T a = in[k], s = in[53 - k] + in[54 + k], d = in[53 - k] - in[54 + k];
            const T e = fused(T(2), a, -s);
            u0[k] = a + s;
            u1[k] = fused(row(0, k), e, row(1, k) * d);
            u2[k] = fused(row(2, k), e, row(3, k) * d);
        }
        for (auto* u : {&u0, &u1, &u2}) ASSERT_TRUE(dct27->execute(*u));
        std::vector<T> y(81);
        y[0] = u0[0];
        y[1] = T(0.5) * u1[0];
        y[2] = T(0.5) * u2[0];
        for (std::size_t j = 1; j < 27; ++j) {
            y[3 * j] = u0[j];
            y[3 * j + 1] = u1[j] - y[3 * j - 1];
            y[3 * j + 2] = u2[j] - y[3 * j - 2];
        }
        EXPECT_TRUE(same_bits(std::vector<T>(got.begin() + b * 81, got.begin() + (b + 1) * 81), y));
    }
    std::array<AvxStore<T>, is_f32<T>() ? 16 : 28> fixed;
    std::copy(table.begin(), table.end(), fixed.begin());
    const DctError boom = DctError::invalid_scratch_size(4, 2);
    const auto failing = test::failing<T>(dct27, 0, boom);
    ExecutorHandle<T> ex;
    if constexpr (is_f32<T>()) ex = make_avx_dct2_butterfly81f(fixed, failing);
    else ex = make_avx_dct2_butterfly81d(fixed, failing);
    std::vector<T> dst(81, T(7));
    const auto r = ex->execute_out_of_place(std::vector<T>(x.begin(), x.begin() + 81), dst);
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error(), boom);
    EXPECT_TRUE(same_bits(dst, std::vector<T>(81, T(7))));
}

}  // namespace
}  // namespace kelto
