// The AVX2/FMA DCT-II butterflies 36 and 216 (radix 6), 81 and 243 (radix 3
// and 9) and 49 as the cache cells hand them out: values against the
// long-double reference (every impulse position of the 36, the run ends of
// the 216), batches bit-identical to single calls, in place equal to out of
// place, the frame's checks; the composites equal their written step over
// the cached inner butterfly bit for bit, make their inner calls per block
// and pass an inner error on. Skipped without AVX2/FMA.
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

// One block of 243 through the radix-p step (p = 9 over the 27 in f64, 3
// over the 81 in f32), written out over `inner` from the tables and the
// coefficients e(w, q) = cos(2 pi w s_q / p), f(w, q) = sin(pi (2w - 1) s_q / p).
template <class T>
std::vector<T> radix_p_step243(const std::vector<T>& x, const ExecutorHandle<T>& inner) {
    constexpr std::size_t p = is_f32<T>() ? 3 : 9, m = 243 / p, h = (p - 1) / 2, L = test::kAvxLanes<T>;
    const double c1 = 0.766044443118978, c2 = 0.17364817766693041, c3 = -0.5, c4 = -0.9396926207859083;
    const double s1 = 0.6427876096865393, s2 = 0.984807753012208, s3 = 0.8660254037844386, s4 = 0.3420201433256687;
    // Rows w = 0 .. h, columns q = 0 .. h-1; a 0 leaves the term out.
    std::vector<std::vector<T>> e, f;
    if constexpr (is_f32<T>()) {
        e = {{T(1)}, {-0.5f}};
        f = {{T(0)}, {0.8660254f}};
    } else {
        e = {{1, 1, 1, 1}, {c4, c3, c2, c1}, {c1, c3, c4, c2}, {c3, 1, c3, c3}, {c2, c3, c1, c4}};
        f = {{0, 0, 0, 0}, {s2, s3, s1, s4}, {-s3, 0, s3, s3}, {s1, -s3, -s4, s2}, {-s4, s3, -s2, s1}};
    }
    const auto tan = make_mixed_radix_tan_twiddles<T>(p, m, 243);
    const auto cos = make_mixed_radix_cos_twiddles<T>(p, m, 243);
    auto tw = [&](const AvxTable<T>& t, std::size_t j, std::size_t q, std::size_t mirror) {
        return T(lane_of(t[2 * (h * ((j - 1) / L) + q) + mirror], unsigned((j - 1) % L)));
    };
    auto sum = [&](T acc, bool have, const std::vector<T>& row, const std::vector<T>& v) {
        for (std::size_t q = 0; q < h; ++q) {
            if (row[q] == T(0)) continue;
            acc = have ? acc + row[q] * v[q] : row[q] * v[q];
            have = true;
        }
        return acc;
    };
    // Z, then S_q and D_q in turn: the order of the inner calls.
    std::vector<std::vector<T>> seq(p, std::vector<T>(m));
    for (std::size_t i = 0; i < m; ++i) {
        seq[0][i] = x[p * i + h];
        for (std::size_t q = 0; q < h; ++q) {
            seq[1 + 2 * q][i] = x[p * i + q] + x[p * i + p - 1 - q];
            const T d = x[p * i + q] - x[p * i + p - 1 - q];
            seq[2 + 2 * q][i] = i % 2 == 0 ? d : -d;
        }
    }
    for (auto& s : seq) EXPECT_TRUE(inner->execute(s));
    const auto& Z = seq[0];
    auto S = [&](std::size_t q) -> const std::vector<T>& { return seq[1 + 2 * q]; };
    auto D = [&](std::size_t q) -> const std::vector<T>& { return seq[2 + 2 * q]; };
    std::vector<T> y(243), s0(h), d0(h);
    for (std::size_t q = 0; q < h; ++q) {
        s0[q] = S(q)[0];
        d0[q] = D(q)[0];
    }
    for (std::size_t t = 0; t <= h; ++t) {
        const T v = sum(Z[0], true, e[t], s0);
        y[2 * t * m] = t % 2 == 0 ? v : -v;
        if (t == 0) continue;
        const T u = sum(T(0), false, f[t], d0);
        y[(2 * t - 1) * m] = t % 2 == 1 ? u : -u;
    }
    for (std::size_t j = 1; j < m; ++j) {
        std::vector<T> a(h), g(h);
        for (std::size_t q = 0; q < h; ++q) {
            const T sj = S(q)[j], dm = D(q)[m - j];
            a[q] = tw(cos, j, q, 0) * test::fused(tw(tan, j, q, 0), dm, sj);
            g[q] = tw(cos, j, q, 1) * test::fused(tw(tan, j, q, 1), sj, dm);
        }
        y[j] = sum(Z[j], true, e[0], a);
        for (std::size_t w = 1; w <= h; ++w) {
            const T sign = w % 2 == 1 ? T(1) : T(-1);
            y[2 * w * m - j] = test::fused(T(2) * sign, sum(T(0), false, f[w], g), -y[2 * (w - 1) * m + j]);
            y[2 * w * m + j] = test::fused(T(-2) * sign, sum(Z[j], true, e[w], a), -y[2 * w * m - j]);
        }
    }
    return y;
}

// The 243 is its step over the cached inner butterfly bit for bit, on random
// blocks and on blocks of zeros of both signs.
TYPED_TEST(AvxDct2LongRadix, TwoFortyThreeIsItsStepOverTheInner) {
    using T = TypeParam;
    KELTO_NEED_AVX();
    const auto inner = dct2_cell<T>(is_f32<T>() ? 81 : 27);
    auto x = random_signal<T>(3 * 243, 19);
    for (std::size_t i = 0; i < 243; ++i) x[2 * 243 + i] = i % 3 == 0 ? T(0) : T(-0.0);
    const auto got = run<T>(dct2_cell<T>(243), x);
    for (std::size_t b = 0; b < 3; ++b) {
        SCOPED_TRACE(b);
        const std::vector<T> block(x.begin() + b * 243, x.begin() + (b + 1) * 243);
        EXPECT_TRUE(same_bits(std::vector<T>(got.begin() + b * 243, got.begin() + (b + 1) * 243),
                              radix_p_step243<T>(block, inner)));
    }
}

// The composite 81 and 243 over an inner executor that fails on a chosen call,
// from the tables the cells use.
template <class T>
ExecutorHandle<T> radix3_composite(std::size_t n, ExecutorHandle<T> inner) {
    if (n == 81) {
        std::array<AvxStore<T>, is_f32<T>() ? 16 : 28> t;
        const auto table = make_radix3_twiddles<T>(81);
        std::copy(table.begin(), table.end(), t.begin());
        if constexpr (is_f32<T>()) return make_avx_dct2_butterfly81f(t, std::move(inner));
        else return make_avx_dct2_butterfly81d(t, std::move(inner));
    }
    constexpr std::size_t p = is_f32<T>() ? 3 : 9;
    std::array<AvxStore<T>, is_f32<T>() ? 20 : 56> tan, cos;
    const auto t = make_mixed_radix_tan_twiddles<T>(p, 243 / p, 243);
    const auto c = make_mixed_radix_cos_twiddles<T>(p, 243 / p, 243);
    std::copy(t.begin(), t.end(), tan.begin());
    std::copy(c.begin(), c.end(), cos.begin());
    if constexpr (is_f32<T>()) return make_avx_dct2_butterfly243f(tan, cos, std::move(inner));
    else return make_avx_dct2_butterfly243d(tan, cos, std::move(inner));
}

// Fewer blocks than a vector has lanes make one inner call per sequence and
// block (three blocks: 9 calls for the 81, 27 or 9 for the 243). An inner
// error ends the call at once: in place, blocks of earlier inner calls are
// done and the rest keep their input; out of place, nothing of the failing
// block or later is written. A full group of blocks that fails is left
// whole, the groups before it done.
TYPED_TEST(AvxDct2LongRadix, RadixThreeCompositesCallTheirInnerPerBlockAndStopAtItsError) {
    using T = TypeParam;
    KELTO_NEED_AVX();
    constexpr std::size_t L = test::kAvxLanes<T>;
    const DctError boom = DctError::invalid_scratch_size(5, 3);
    for (std::size_t n : {81, 243}) {
        SCOPED_TRACE(n);
        const std::size_t m = n == 81 ? 27 : (is_f32<T>() ? 81 : 27);
        const int per_block = int(n / m);
        const auto cell = dct2_cell<T>(n);
        const auto inner = dct2_cell<T>(m);
        const auto three = random_signal<T>(3 * n, 23);
        const auto want = run<T>(cell, three);

        // Exactly 3 * per_block calls: the next one would fail, the last one does.
        auto buf = three;
        ASSERT_TRUE(radix3_composite<T>(n, test::failing<T>(inner, 3 * per_block, boom))->execute(buf));
        EXPECT_TRUE(same_bits(buf, want));
        buf = three;
        auto r = radix3_composite<T>(n, test::failing<T>(inner, 3 * per_block - 1, boom))->execute(buf);
        ASSERT_FALSE(r);
        EXPECT_EQ(r.error(), boom);
        EXPECT_TRUE(same_bits(std::vector<T>(buf.begin(), buf.begin() + 2 * n),
                              std::vector<T>(want.begin(), want.begin() + 2 * n)));
        EXPECT_TRUE(same_bits(std::vector<T>(buf.begin() + 2 * n, buf.end()),
                              std::vector<T>(three.begin() + 2 * n, three.end())));

        // The first call of block 1 fails, out of place.
        std::vector<T> dst(3 * n, T(7));
        r = radix3_composite<T>(n, test::failing<T>(inner, per_block, boom))->execute_out_of_place(three, dst);
        ASSERT_FALSE(r);
        EXPECT_EQ(r.error(), boom);
        EXPECT_TRUE(
            same_bits(std::vector<T>(dst.begin(), dst.begin() + n), std::vector<T>(want.begin(), want.begin() + n)));
        EXPECT_TRUE(same_bits(std::vector<T>(dst.begin() + n, dst.end()), std::vector<T>(2 * n, T(7))));

        // Two full groups; the second group's first call fails.
        const auto two = random_signal<T>(2 * L * n, 29);
        const auto two_want = run<T>(cell, two);
        buf = two;
        r = radix3_composite<T>(n, test::failing<T>(inner, per_block, boom))->execute(buf);
        ASSERT_FALSE(r);
        EXPECT_EQ(r.error(), boom);
        EXPECT_TRUE(same_bits(std::vector<T>(buf.begin(), buf.begin() + L * n),
                              std::vector<T>(two_want.begin(), two_want.begin() + L * n)));
        EXPECT_TRUE(same_bits(std::vector<T>(buf.begin() + L * n, buf.end()),
                              std::vector<T>(two.begin() + L * n, two.end())));
    }
}

}  // namespace
}  // namespace kelto
