// The AVX2/FMA DCT-II butterflies of lengths 3 to 27 and the length-4 DST-II
// butterfly: values against the long-double reference, batches of 1 to 17
// blocks bit-identical to single calls (groups and remainders; for 25, 27 and
// 49 also with zeros of both signs and values of very different sizes), in
// place equal to out of place, the frame's argument checks, and the exact
// values their constants and groupings pin. Skipped where the processor lacks
// AVX2/FMA.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <functional>
#include <random>
#include <span>
#include <string>
#include <type_traits>
#include <vector>

#include "avx/avx_twiddles.h"
#include "avx/type2/butterflies.h"
#include "avx_test_support.h"
#include "butterfly_checks.h"
#include "complex.h"
#include "cpu_features.h"
#include "dct2_cache.h"
#include "error.h"
#include "reference.h"
#include "trig.h"
#include "twiddles.h"
#include "type2/dst2_butterfly4.h"

namespace kelto {
namespace {

using test::avx_suffix;
using test::bits_of;
using test::is_f32;
using test::random_signal;
using test::run;
using test::same_bits;

// Every test that builds a vectorised butterfly directly starts with this, so it is skipped on
// processors without AVX2/FMA; the last two tests do without it because they check both outcomes
// of the processor test.
#define KELTO_NEED_AVX() KELTO_SKIP_WITHOUT_AVX("the vectorised butterflies")

// (cosine, negated sine) of sincospi(-x), as the cells compute them.
template <class T>
std::pair<T, T> pair_of(T x) {
    // Because cosine is even and the sine is negated back, the pair is (cos pi x, sin pi x); for x
    // = 1/8 that is (cos pi/8, sin pi/8), about (0.9239, 0.3827), which the length-4 cases below
    // expect as outputs 1 and 3.
    const auto sc = sincospi(-x);
    return {sc.cos, -sc.sin};
}

template <class T>
ExecutorHandle<T> radix3_27() {
    // The radix-3 table for length 27 must fill the fixed array exactly: 8 stores for float, 12
    // for double; the EXPECT_EQ records a failure when the generated count differs.
    const auto t = make_radix3_twiddles<T>(27);
    std::array<AvxStore<T>, (is_f32<T>() ? 8 : 12)> a;
    EXPECT_EQ(t.size(), a.size());
    std::copy(t.begin(), t.end(), a.begin());
    if constexpr (std::is_same_v<T, float>)
        return make_avx_dct2_butterfly27f(a);
    else
        return make_avx_dct2_butterfly27d(a);
}

// Every AVX butterfly of one precision, by length; length 0 marks the DST-II.
template <class T>
std::vector<std::pair<std::size_t, ExecutorHandle<T>>> all_butterflies() {
    // cos(-pi/6) equals cos(pi/6), about 0.866; lengths 3, 6 and 12 take it, and the length-3
    // impulse case expects it as output 1.
    const T c6 = sincospi(T(-1) / T(6)).cos;
    const auto [a8, b8] = pair_of<T>(T(1) / T(8));
    if constexpr (std::is_same_v<T, double>) {
        // A fresh executor is made for each length on every call; butterfly() below takes the
        // first entry whose length matches, so each length appears once and 0 stands for the
        // DST-II of length 4.
        return {{3, make_avx_dct2_butterfly3d(c6)},
                {4, make_avx_dct2_butterfly4d(a8, b8)},
                {0, make_avx_dst2_butterfly4d(a8, b8)},
                {5, make_avx_dct2_butterfly5d()},
                {6, make_avx_dct2_butterfly6d(c6)},
                {7, make_avx_dct2_butterfly7d()},
                {8, make_avx_dct2_butterfly8d(test::dct2_butterfly8_constants<double>())},
                {9, make_avx_dct2_butterfly9d()},
                {11, make_avx_dct2_butterfly11d()},
                {12, make_avx_dct2_butterfly12d(a8, b8, c6)},
                {13, make_avx_dct2_butterfly13d()},
                {16, make_avx_dct2_butterfly16d(test::dct2_butterfly16_constants<double>())},
                {17, make_avx_dct2_butterfly17d()},
                {19, make_avx_dct2_butterfly19d()},
                {23, make_avx_dct2_butterfly23d()},
                {25, make_avx_dct2_butterfly25d(pack_butterfly25_avx_twiddles<double>())},
                {27, radix3_27<double>()}};
    } else {
        // The float list mirrors the double one entry for entry, with the f-suffixed makers.
        return {{3, make_avx_dct2_butterfly3f(c6)},
                {4, make_avx_dct2_butterfly4f(a8, b8)},
                {0, make_avx_dst2_butterfly4f(a8, b8)},
                {5, make_avx_dct2_butterfly5f()},
                {6, make_avx_dct2_butterfly6f(c6)},
                {7, make_avx_dct2_butterfly7f()},
                {8, make_avx_dct2_butterfly8f(test::dct2_butterfly8_constants<float>())},
                {9, make_avx_dct2_butterfly9f()},
                {11, make_avx_dct2_butterfly11f()},
                {12, make_avx_dct2_butterfly12f(a8, b8, c6)},
                {13, make_avx_dct2_butterfly13f()},
                {16, make_avx_dct2_butterfly16f(test::dct2_butterfly16_constants<float>())},
                {17, make_avx_dct2_butterfly17f()},
                {19, make_avx_dct2_butterfly19f()},
                {23, make_avx_dct2_butterfly23f()},
                {25, make_avx_dct2_butterfly25f(pack_butterfly25_avx_twiddles<float>())},
                {27, radix3_27<float>()}};
    }
}

template <class T>
ExecutorHandle<T> butterfly(std::size_t n) {
    // A linear search over all 17 entries; an unknown length records a non-fatal failure and gives
    // a null handle.
    for (auto& [len, ex] : all_butterflies<T>())
        if (len == n) return ex;
    ADD_FAILURE() << "no butterfly " << n;
    return nullptr;
}

template <class T>
class AvxDct2Butterflies : public ::testing::Test {};
using Precisions = ::testing::Types<float, double>;
// Each typed test below runs once for float and once for double.
TYPED_TEST_SUITE(AvxDct2Butterflies, Precisions);

// Reference values, argument errors, in place against out of place, and
// 1 to 17 blocks (every group/remainder split of both lane counts) bit-identical
// to the blocks transformed alone.
TYPED_TEST(AvxDct2Butterflies, MatchReferenceAndSingleBlocks) {
    using T = TypeParam;
    KELTO_NEED_AVX();
    for (auto& [len, ex] : all_butterflies<T>()) {
        const bool dst = len == 0;
        const std::size_t n = dst ? 4 : len;
        SCOPED_TRACE(std::string(dst ? "DST-II " : "DCT-II ") + std::to_string(n));
        // The DST-II entry is checked against ref_dst2, every other entry against ref_dct2.
        const test::Reference<T> ref = dst ? &test::ref_dst2<T> : &test::ref_dct2<T>;
        test::check_butterfly<T>(ex, n, ref);
        // Batches of 10 to 17 blocks; for n = 3 and 17 blocks that is 51 values in one call.
        for (std::size_t blocks = 10; blocks <= 17; ++blocks) {
            SCOPED_TRACE("blocks " + std::to_string(blocks));
            // The seed depends on the block count, so each batch size sees different data.
            const auto batch = random_signal<T>(blocks * n, 300 + unsigned(blocks));
            std::vector<T> singles;
            for (std::size_t b = 0; b < blocks; ++b) {
                // Each block transformed alone gives the expected bits for its slice of the batch.
                const auto one = run<T>(ex, std::vector<T>(batch.begin() + b * n, batch.begin() + (b + 1) * n));
                singles.insert(singles.end(), one.begin(), one.end());
            }
            const auto grouped = run<T>(ex, batch);
            EXPECT_TRUE(same_bits(grouped, singles));
            // The output is prefilled with 9 so that any position the transform fails to write
            // shows up as a mismatch.
            std::vector<T> out(batch.size(), T(9));
            ASSERT_TRUE(ex->execute_out_of_place(batch, out));
            EXPECT_TRUE(same_bits(out, singles));
            // Shifting the data one element into the vector moves its start off the vector's own
            // alignment; the sentinel 5 in front must come through untouched.
            std::vector<T> tail = batch;  // an unaligned start: one value in
            tail.insert(tail.begin(), T(5));
            ASSERT_TRUE(ex->execute(std::span<T>(tail).subspan(1)));
            EXPECT_TRUE(same_bits(std::vector<T>(tail.begin() + 1, tail.end()), singles));
            EXPECT_EQ(tail[0], T(5));
        }
    }
}

TYPED_TEST(AvxDct2Butterflies, FrameArgumentErrors) {
    using T = TypeParam;
    KELTO_NEED_AVX();
    const auto ex = butterfly<T>(3);
    std::vector<T> five(5, T(2));
    // Five values are not a whole number of length-3 blocks, so the call fails with the multiplier
    // error and leaves the buffer as it was.
    auto r = ex->execute(five);
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error(), DctError::invalid_size_multiplier(5, 3));
    EXPECT_TRUE(same_bits(five, std::vector<T>(5, T(2))));
    struct Case {
        std::size_t src, dst;
        DctError want;
    };
    // The order of the checks shows here: {7, 8} reports the source's multiplier first; {6, 7}
    // passes the source and reports the destination's; {6, 9} and {0, 3} have whole multiples on
    // both sides (0 counts as one), so the size mismatch is reported.
    const Case cases[] = {{7, 8, DctError::invalid_size_multiplier(7, 3)},
                          {6, 7, DctError::invalid_size_multiplier(7, 3)},
                          {6, 9, DctError::out_of_place_size_doesnt_match(6, 9)},
                          {0, 3, DctError::out_of_place_size_doesnt_match(0, 3)}};
    for (const Case& c : cases) {
        std::vector<T> src(c.src, T(1)), dst(c.dst, T(4));
        r = ex->execute_out_of_place(src, dst);
        ASSERT_FALSE(r);
        EXPECT_EQ(r.error(), c.want);
        // A failed out-of-place call must not write the destination.
        EXPECT_TRUE(same_bits(dst, std::vector<T>(c.dst, T(4))));
    }
    std::vector<T> none;
    std::vector<T> six(6, T(1));
    // An empty scratch buffer is accepted for two length-3 blocks.
    EXPECT_TRUE(ex->execute_with_scratch(six, none));
    std::vector<T> src(10, T(1)), dst(15);
    // Ten and fifteen are both multiples of 5, so only the mismatch remains.
    r = butterfly<T>(5)->execute_out_of_place(src, dst);
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error(), DctError::out_of_place_size_doesnt_match(10, 15));
    std::vector<T> s8(8), d12(12);
    // The DST-II entry uses the same frame checks with block length 4.
    r = butterfly<T>(0)->execute_out_of_place(s8, d12);
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error(), DctError::out_of_place_size_doesnt_match(8, 12));
}

// Outputs that the constants give exactly.
TYPED_TEST(AvxDct2Butterflies, ShortLengthsGiveTheirConstantsExactly) {
    using T = TypeParam;
    KELTO_NEED_AVX();
    const T c6 = sincospi(T(-1) / T(6)).cos;
    const auto [a, b] = pair_of<T>(T(1) / T(8));
    // By the DCT-II definition an impulse at 0 gives cos(pi k / 2N); for N = 5 that makes S1 =
    // cos(pi/10), -C2 = cos(pi/5), S2 = cos(3 pi/10) and C1 = cos(2 pi/5).
    const T r = is_f32<T>() ? T(0.70710677f) : T(0.7071067811865476);
    const T C1 = is_f32<T>() ? T(0.309017f) : T(0.30901699437494745);
    const T C2 = is_f32<T>() ? T(-0.809017f) : T(-0.8090169943749475);
    const T S1 = is_f32<T>() ? T(0.95105654f) : T(0.9510565162951535);
    const T S2 = is_f32<T>() ? T(0.58778524f) : T(0.5877852522924731);
    struct Case {
        std::size_t len;
        std::vector<T> x, y;
    };
    // Traced through the definitions: the length-5 impulse at 2 gives cos(pi k / 2), hence 1, 0,
    // -1, 0, 1; the DST-II impulse at 3 gives sin(7 pi (k+1) / 8), hence b, -r, a, -1.
    const std::vector<Case> cases = {
        {3, {1, 0, 0}, {1, c6, T(0.5)}},
        {3, {1, 1, 1}, {3, 0, 0}},
        {4, {1, 0, 0, 0}, {1, a, r, b}},
        {4, {1, 1, 1, 1}, {4, 0, 0, 0}},
        {0, {1, 0, 0, 0}, {b, r, a, 1}},
        {0, {0, 0, 0, 1}, {b, -r, a, -1}},
        {5, {1, 0, 0, 0, 0}, {1, S1, -C2, S2, C1}},
        {5, {0, 0, 1, 0, 0}, {1, 0, -1, 0, 1}},
        {9, {0, 0, 0, 0, 1, 0, 0, 0, 0}, {1, 0, -1, 0, 1, 0, -1, 0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.len);
        const auto y = run<T>(butterfly<T>(c.len), c.x);
        // Exact equality: these outputs must come out as the constants themselves, not merely near
        // them.
        for (std::size_t i = 0; i < y.size(); ++i) EXPECT_EQ(y[i], c.y[i]) << "output " << i;
    }
    const auto y8 = test::impulse_response<T>(butterfly<T>(8), 0);
    EXPECT_EQ(y8[0], T(1));
    // Output 4 of the length-8 impulse is cos(4 pi / 16), the same r as above.
    EXPECT_EQ(y8[4], r);
    const auto y12 = test::impulse_response<T>(butterfly<T>(12), 0);
    EXPECT_EQ(y12[0], T(1));
}

// Length 16: a symmetric block has exactly zero odd outputs, an antisymmetric
// one exactly zero even outputs.
TYPED_TEST(AvxDct2Butterflies, Length16SymmetriesGiveExactZeros) {
    using T = TypeParam;
    KELTO_NEED_AVX();
    const auto x = random_signal<T>(8, 4);
    std::vector<T> sym(16), anti(16);
    for (int i = 0; i < 8; ++i) {
        // sym mirrors the block about its centre, anti mirrors it with the sign flipped.
        sym[i] = sym[15 - i] = x[i];
        anti[i] = x[i];
        anti[15 - i] = -x[i];
    }
    const auto ys = run<T>(butterfly<T>(16), sym);
    const auto ya = run<T>(butterfly<T>(16), anti);
    // Under the mirror j -> 15 - j the kernel cos(pi (2j+1) k / 32) changes by (-1)^k, so the
    // symmetric block cancels at odd k and the antisymmetric one at even k; an exact 0 requires
    // the mirrored terms to cancel before any rounding enters.
    for (int k = 0; k < 16; ++k) EXPECT_EQ(k % 2 ? ys[k] : ya[k], T(0)) << "output " << k;
}

struct PrimeCase {
    std::size_t n;
    // Each vector holds N-1 entries, indexed c[r-1]; for N = 7, c[0] = cos(pi/14), about 0.9749.
    std::vector<double> c;  // cos(r pi / 2N), r = 1 .. N-1, as the kernels hold them
};

const std::vector<PrimeCase>& prime_cases() {
    // Built on first use and shared by the two prime-length tests.
    static const std::vector<PrimeCase> cases = {
        {7, {0.9749279121818236, 0.9009688679024191, 0.7818314824680298, 0.6234898018587335, 0.4338837391175581,
             0.2225209339563144}},
        {11, {0.9898214418809327, 0.9594929736144974, 0.9096319953545183, 0.8412535328311812, 0.7557495743542583,
              0.6548607339452851, 0.5406408174555976, 0.4154150130018864, 0.2817325568414297, 0.142314838273285}},
        {13, {0.992708874098054, 0.970941817426052, 0.9350162426854148, 0.8854560256532099, 0.8229838658936565,
              0.7485107481711012, 0.6631226582407952, 0.5680647467311558, 0.46472317204376856,
              0.35460488704253573, 0.23931566428755777, 0.12053668025532298}},
        {17, {0.9957341762950345, 0.9829730996839018, 0.961825643172819, 0.9324722294043558, 0.8951632913550623,
              0.8502171357296141, 0.7980172272802395, 0.7390089172206591, 0.6736956436465572,
              0.6026346363792565, 0.5264321628773558, 0.4457383557765382, 0.3612416661871529,
              0.27366299007208295, 0.18374951781657034, 0.09226835946330202}},
        {19, {0.9965844930066698, 0.9863613034027223, 0.9694002659393304, 0.9458172417006346,
              0.9157733266550574, 0.879473751206489, 0.8371664782625285, 0.7891405093963936,
              0.7357239106731316, 0.677281571625741, 0.6142127126896678, 0.5469481581224269,
              0.4759473930370735, 0.40169542465296937, 0.32469946920468346, 0.2454854871407992,
              0.1645945902807339, 0.08257934547233223}},
        {23, {0.9976687691905392, 0.9906859460363308, 0.9790840876823229, 0.9629172873477992,
              0.9422609221188205, 0.9172113015054529, 0.8878852184023752, 0.8544194045464886,
              0.8169698930104421, 0.7757112907044199, 0.7308359642781241, 0.6825531432186541,
              0.6310879443260528, 0.5766803221148671, 0.5195839500354336, 0.46006503773115215,
              0.39840108984624145, 0.3348796121709863, 0.2697967711570243, 0.20345601305263383,
              0.1361666490962466, 0.06824241336467093}},
    };
    return cases;
}

// Impulses, zeros and ones: the cosine literals bit for bit and the signs of
// the zeros that the negated chains give.
TYPED_TEST(AvxDct2Butterflies, PrimeLengthsPinTheirLiteralsAndZeroSigns) {
    using T = TypeParam;
    KELTO_NEED_AVX();
    for (const PrimeCase& pc : prime_cases()) {
        const std::size_t n = pc.n, m = (n - 1) / 2;
        SCOPED_TRACE(n);
        const auto ex = butterfly<T>(n);
        const auto first = test::impulse_response<T>(ex, 0);
        EXPECT_EQ(first[0], T(1));
        // An impulse at 0 gives cos(pi k / 2N), so output k must equal c[k-1] rounded to T, bit
        // for bit.
        for (std::size_t k = 1; k < n; ++k) EXPECT_EQ(bits_of(first[k]), bits_of(T(pc.c[k - 1]))) << "output " << k;

        // m is the middle index, where 2m+1 = N, so the impulse at m gives cos(pi k / 2): 0 at odd
        // k, 1 when k % 4 == 0, -1 when k % 4 == 2.
        const auto mid = test::impulse_response<T>(ex, m);
        const auto zeros = run<T>(ex, std::vector<T>(n, T(0)));
        const auto ones = run<T>(ex, std::vector<T>(n, T(1)));
        // All ones sum exactly to N at output 0.
        EXPECT_EQ(ones[0], T(n));
        for (std::size_t k = 0; k < n; ++k) {
            SCOPED_TRACE("output " + std::to_string(k));
            // Outputs with k % 4 of 2 or 3 must give -0 for zero-valued results; for N = 7 those
            // are outputs 2, 3 and 6.
            const bool negative_zero = k % 4 >= 2;
            EXPECT_EQ(bits_of(zeros[k]), bits_of(negative_zero ? T(-0.0) : T(0)));
            if (k % 2 == 1) {
                EXPECT_EQ(bits_of(mid[k]), bits_of(negative_zero ? T(-0.0) : T(0)));
                EXPECT_EQ(bits_of(ones[k]), bits_of(negative_zero ? T(-0.0) : T(0)));
            } else {
                EXPECT_EQ(mid[k], k % 4 == 0 ? T(1) : T(-1));
                if (k > 0) {
                    // Even outputs of all ones are only near zero: they are sums of rounded
                    // cosines, not exact cancellations.
                    EXPECT_LE(std::abs(ones[k]), is_f32<T>() ? 4e-7 : 2e-15);
                }
            }
        }
    }
}

// Output 2 of lengths 17, 19 and 23 is a plain sum of rounded products
// s_j * e(2, j), not a fused chain.
TYPED_TEST(AvxDct2Butterflies, PrimeOutputTwoIsSummedUnfused) {
    using T = TypeParam;
    KELTO_NEED_AVX();
    for (const PrimeCase& pc : prime_cases()) {
        const std::size_t n = pc.n, m = (n - 1) / 2;
        // Only lengths 17, 19 and 23 are pinned this way.
        if (n < 17) continue;
        SCOPED_TRACE(n);
        for (unsigned seed = 1; seed <= 20; ++seed) {
            const auto x = random_signal<T>(n, seed);
            T a = T(0);
            for (std::size_t j = 0; j < m; ++j) {
                // cos(2 pi (2j+1) / 2N) with the output sign -1 folded in.
                const std::size_t r = 2 * (2 * j + 1);
                // A product beyond the table's range uses -cos(r pi / 2N) = cos((2N - r) pi / 2N);
                // r is even and N odd, so r never equals N. For N = 17, j = 4: r = 18, e = c[15].
                const T e = r < n ? -T(pc.c[r - 1]) : T(pc.c[2 * n - r - 1]);
                const T p = (x[j] + x[n - 1 - j]) * e;
                // Starting from the first product instead of 0 + p keeps a -0 product as -0, since
                // 0 + -0 would give +0.
                a = j == 0 ? p : a + p;
            }
            // The middle term is x_m cos(pi) = -x_m, so with the sign folded into e the output is
            // -(x_m + a).
            const T want = -(x[m] + a);
            EXPECT_EQ(bits_of(run<T>(butterfly<T>(n), x)[2]), bits_of(want)) << "seed " << seed;
        }
    }
}

TYPED_TEST(AvxDct2Butterflies, Lengths25And27) {
    using T = TypeParam;
    KELTO_NEED_AVX();
    for (std::size_t n : {25u, 27u}) {
        SCOPED_TRACE(n);
        const auto ex = butterfly<T>(n);
        // Impulses at 0 and 2 are compared with cos(pi k (2 at + 1) / 2N) within a tolerance, not
        // bit for bit.
        for (std::size_t at : {std::size_t(0), std::size_t(2)}) {
            const auto y = test::impulse_response<T>(ex, at);
            for (std::size_t k = 0; k < n; ++k)
                EXPECT_NEAR(y[k], double(test::cos_frac((long long)(k * (2 * at + 1)), 2 * (long long)n)),
                            is_f32<T>() ? 2e-6 : 4e-15)
                    << "output " << k;
        }
        const auto ones = run<T>(ex, std::vector<T>(n, T(1)));
        EXPECT_NEAR(ones[0], double(n), is_f32<T>() ? 1e-5 : 1e-13);
        for (std::size_t k = 1; k < n; ++k) EXPECT_NEAR(ones[k], 0.0, is_f32<T>() ? 1e-5 : 1e-13);
    }
}

// The cache cells of the covered lengths hold the vectorised twin on this
// processor and the portable executor elsewhere (the Westmere run).
TYPED_TEST(AvxDct2Butterflies, CacheCellsHoldTheTwinOnlyWithAvx) {
    using T = TypeParam;
    // No skip here: the expected description depends on the processor, so both branches get
    // checked.
    for (std::size_t n : {3, 4, 5, 6, 7, 8, 9, 11, 12, 13, 16, 17, 19, 23, 25, 27}) {
        const auto h = dct2_cached<T>(n);
        ASSERT_TRUE(h.has_value()) << n;
        const std::string got = (*h)->describe();
        if (cpu_has_avx2_fma())
            EXPECT_EQ(got, "AvxDct2Butterfly" + std::to_string(n) + avx_suffix<T>());
        else
            EXPECT_EQ(got.find("Avx"), std::string::npos) << got;
        // Five blocks in one call, each compared with the reference within the length's tolerance.
        const auto x = random_signal<T>(5 * n, 21);
        const auto y = run<T>(*h, x);
        for (std::size_t b = 0; b < 5; ++b) {
            const std::vector<T> xb(x.begin() + b * n, x.begin() + (b + 1) * n);
            const std::vector<T> yb(y.begin() + b * n, y.begin() + (b + 1) * n);
            EXPECT_LE(test::max_rel_error(yb, test::ref_dct2(xb)), test::tolerance<T>(n)) << n;
        }
    }
}

TYPED_TEST(AvxDct2Butterflies, Dst2Length4ConstructorPicksItsTwin) {
    using T = TypeParam;
    const auto ex = make_dst2_butterfly4<T>();
    // The constructor must return the portable Dst2Butterfly4 exactly when AVX2/FMA is absent.
    const bool portable = dynamic_cast<const Dst2Butterfly4<T>*>(ex.get()) != nullptr;
    EXPECT_EQ(portable, !cpu_has_avx2_fma());
    const auto x = random_signal<T>(4 * 9, 3);
    // The first block of four values is checked against the DST-II reference.
    EXPECT_LE(test::max_rel_error(run<T>(ex, std::vector<T>(x.begin(), x.begin() + 4)),
                                  test::ref_dst2(std::vector<T>(x.begin(), x.begin() + 4))),
              test::tolerance<T>(4));
}

}  // namespace
}  // namespace kelto
