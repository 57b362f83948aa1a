// DCT-II butterflies of lengths 10, 11, 13, 14, 15, 17 and 19: accuracy,
// batching and in-place/out-of-place agreement to the bit, and the exact
// values that the fixed literals and groupings of the kernels produce.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

#include "butterfly_checks.h"
#include "reference.h"
#include "trig.h"
#include "type2/butterfly10.h"
#include "type2/butterfly11.h"
#include "type2/butterfly13.h"
#include "type2/butterfly14.h"
#include "type2/butterfly15.h"
#include "type2/butterfly17.h"
#include "type2/butterfly19.h"

namespace kelto {
namespace {

using test::bits_of;
using test::mirrored;
using test::random_signal;
using test::ref_dct2;
using test::run;

template <class T>
std::vector<test::FixedCase<T>> all_cases() {
    return {
        {10, 0, [] { return std::make_shared<const Dct2Butterfly10<T>>(); }},
        {11, 0, [] { return std::make_shared<const Dct2Butterfly11<T>>(); }},
        {13, 0, [] { return std::make_shared<const Dct2Butterfly13<T>>(); }},
        {14, 0, [] { return std::make_shared<const Dct2Butterfly14<T>>(); }},
        {15, 0, [] { return std::make_shared<const Dct2Butterfly15<T>>(sincospi(-(T(1) / T(6))).cos); }},
        {17, 0, [] { return std::make_shared<const Dct2Butterfly17<T>>(); }},
        {19, 0, [] { return std::make_shared<const Dct2Butterfly19<T>>(); }},
    };
}

// The 64-bit cosine literals cos(j pi/(2N)), j = 1..N-1, of the folded prime
// kernels; several are deliberately a few ulps off the nearest double.
const std::vector<double> kCos11 = {0.9898214418809327, 0.9594929736144974, 0.9096319953545183,
                                    0.8412535328311812, 0.7557495743542583, 0.6548607339452851,
                                    0.5406408174555976, 0.4154150130018864, 0.2817325568414297,
                                    0.142314838273285};
const std::vector<double> kCos13 = {0.992708874098054,   0.970941817426052,   0.9350162426854148,
                                    0.8854560256532099,  0.8229838658936565,  0.7485107481711012,
                                    0.6631226582407952,  0.5680647467311558,  0.46472317204376856,
                                    0.35460488704253573, 0.23931566428755777, 0.12053668025532298};
const std::vector<double> kCos17 = {0.9957341762950345,  0.9829730996839018,  0.961825643172819,
                                    0.9324722294043558,  0.8951632913550623,  0.8502171357296141,
                                    0.7980172272802395,  0.7390089172206591,  0.6736956436465572,
                                    0.6026346363792565,  0.5264321628773558,  0.4457383557765382,
                                    0.3612416661871529,  0.27366299007208295, 0.18374951781657034,
                                    0.09226835946330202};
const std::vector<double> kCos19 = {0.9965844930066698,  0.9863613034027223,  0.9694002659393304,
                                    0.9458172417006346,  0.9157733266550574,  0.879473751206489,
                                    0.8371664782625285,  0.7891405093963936,  0.7357239106731316,
                                    0.677281571625741,   0.6142127126896678,  0.5469481581224269,
                                    0.4759473930370735,  0.40169542465296937, 0.32469946920468346,
                                    0.2454854871407992,  0.1645945902807339,  0.08257934547233223};

template <class T>
class Dct2ButterfliesOdd : public ::testing::Test {};
using SampleTypes = ::testing::Types<float, double>;
TYPED_TEST_SUITE(Dct2ButterfliesOdd, SampleTypes);

TYPED_TEST(Dct2ButterfliesOdd, MatchesReference) {
    using T = TypeParam;
    for (const auto& c : all_cases<T>()) test::check_blocks_and_impulses<T>(c.make(), c.n, c.scratch, ref_dct2<T>);
}

TYPED_TEST(Dct2ButterfliesOdd, BatchesAndOutOfPlaceAreBitIdenticalToSingleBlocks) {
    using T = TypeParam;
    for (const auto& c : all_cases<T>()) test::check_batches_match_single_blocks<T>(c.make(), 5, 3);
}

TYPED_TEST(Dct2ButterfliesOdd, SizeErrorsLeaveBuffersUntouched) {
    using T = TypeParam;
    for (const auto& c : all_cases<T>()) test::check_length_errors<T>(c.make());
}

// The folded prime kernels: an impulse at either end reproduces the literal
// table to the bit, an impulse at the middle gives 1, 0, -1, 0, ... exactly,
// and (anti)symmetric blocks give exact +0 where the folds cancel.
TYPED_TEST(Dct2ButterfliesOdd, FoldedPrimeKernelsReproduceTheirLiterals) {
    using T = TypeParam;
    const std::vector<std::pair<std::size_t, const std::vector<double>*>> tables = {
        {11, &kCos11}, {13, &kCos13}, {17, &kCos17}, {19, &kCos19}};
    const auto cases = all_cases<T>();
    for (const auto& [n, table] : tables) {
        const auto e = test::make_case(cases, n);
        const std::size_t h = (n - 1) / 2;

        std::vector<T> first(n, T(0)), last(n, T(0)), middle(n, T(0));
        first[0] = T(1);
        last[n - 1] = T(1);
        middle[h] = T(1);
        const auto y_first = run(*e, first);
        const auto y_last = run(*e, last);
        const auto y_mid = run(*e, middle);
        EXPECT_EQ(y_first[0], T(1));
        EXPECT_EQ(y_last[0], T(1));
        for (std::size_t k = 1; k < n; ++k) {
            const T c = static_cast<T>((*table)[k - 1]);
            EXPECT_EQ(bits_of(y_first[k]), bits_of(c)) << "N=" << n << " k=" << k;
            EXPECT_EQ(bits_of(y_last[k]), bits_of(k % 2 ? T(-c) : c)) << "N=" << n << " k=" << k;
        }
        for (std::size_t k = 0; k < n; ++k) {
            const T want = k % 2 ? T(0) : (k % 4 == 0 ? T(1) : T(-1));
            EXPECT_EQ(y_mid[k], want) << "N=" << n << " k=" << k;
        }

        const auto [sym, anti] = mirrored(random_signal<T>(n, 9));
        const auto y_sym = run(*e, sym);
        const auto y_anti = run(*e, anti);
        for (std::size_t k = 1; k < n; k += 2) EXPECT_EQ(bits_of(y_sym[k]), bits_of(T(0))) << "N=" << n << " k=" << k;
        for (std::size_t k = 0; k < n; k += 2) EXPECT_EQ(bits_of(y_anti[k]), bits_of(T(0))) << "N=" << n << " k=" << k;

        // A NaN at the middle reaches only y0 and the even outputs.
        auto nan_mid = random_signal<T>(n, 10);
        nan_mid[h] = std::numeric_limits<T>::quiet_NaN();
        const auto y_nan = run(*e, nan_mid);
        for (std::size_t k = 0; k < n; ++k) EXPECT_EQ(std::isnan(y_nan[k]), k % 2 == 0) << "N=" << n << " k=" << k;
    }
}

// Ones: y0 = N exactly, the odd outputs exactly zero, and the even outputs
// zero up to the rounding that the fixed grouping produces.
TYPED_TEST(Dct2ButterfliesOdd, OnesGiveTheRoundingOfTheFixedGrouping) {
    using T = TypeParam;
    constexpr bool f64 = sizeof(T) == 8;
    for (const auto& c : all_cases<T>()) {
        const auto y = run(*c.make(), std::vector<T>(c.n, T(1)));
        EXPECT_EQ(y[0], T(c.n)) << "N=" << c.n;
        for (std::size_t k = 1; k < c.n; k += 2) EXPECT_EQ(y[k], T(0)) << "N=" << c.n << " k=" << k;
        if (c.n == 10 || c.n == 15 || c.n == 14) {
            for (std::size_t k = 2; k < c.n; k += 2) {
                T want = T(0);
                if (c.n == 14 && k == 4) want = f64 ? T(std::ldexp(1.0, -51)) : T(-std::ldexp(1.0, -22));
                EXPECT_EQ(y[k], want) << "N=" << c.n << " k=" << k;
            }
        }
        if (c.n == 17 && f64) {
            EXPECT_EQ(y[2], T(3 * std::ldexp(1.0, -52)));
        }
    }
}

// Lengths 10, 14 and 15: mirror symmetry gives exact zeros in the other half
// of the outputs; x7 alone in length 15 gives cos(pi k/2) exactly.
TYPED_TEST(Dct2ButterfliesOdd, ComposedKernelsKeepExactZeros) {
    using T = TypeParam;
    for (const auto& c : all_cases<T>()) {
        if (c.n != 10 && c.n != 14 && c.n != 15) continue;
        const auto e = c.make();
        const auto [sym, anti] = mirrored(random_signal<T>(c.n, 11));
        const auto y_sym = run(*e, sym);
        const auto y_anti = run(*e, anti);
        for (std::size_t k = 1; k < c.n; k += 2) EXPECT_EQ(y_sym[k], T(0)) << "N=" << c.n << " k=" << k;
        for (std::size_t k = 0; k < c.n; k += 2) EXPECT_EQ(y_anti[k], T(0)) << "N=" << c.n << " k=" << k;
    }
    std::vector<T> x(15, T(0));
    x[7] = T(1);
    const auto y = run(Dct2Butterfly15<T>(sincospi(-(T(1) / T(6))).cos), x);
    for (std::size_t k = 0; k < 15; ++k) {
        const T want = k % 2 ? T(0) : (k % 4 == 0 ? T(1) : T(-1));
        EXPECT_EQ(y[k], want) << "k=" << k;
    }
}

// The five- and seven-point steps inside lengths 10, 14 and 15 negate a
// reversed difference where the length-5 and length-7 kernels subtract
// directly, so the zeros that mirror symmetry leaves carry fixed signs. Sharing
// the length-5 or length-7 kernel as the step would turn the -0 below into +0.
TYPED_TEST(Dct2ButterfliesOdd, ComposedKernelsZerosCarryTheirGroupingsSign) {
    using T = TypeParam;
    struct Signs {
        std::size_t n;
        std::vector<std::size_t> sym_negative;   // odd outputs that are -0
        std::vector<std::size_t> anti_negative;  // even outputs that are -0
    };
    const std::vector<Signs> table = {
        {10, {1}, {4, 6}},
        {14, {11, 13}, {4, 6, 12}},
        {15, {1, 9}, {4, 6}},
    };
    const auto cases = all_cases<T>();
    for (const auto& s : table) {
        const auto e = test::make_case(cases, s.n);
        for (unsigned seed : {13u, 14u}) {
            const auto [sym, anti] = mirrored(random_signal<T>(s.n, seed));
            const auto y_sym = run(*e, sym);
            const auto y_anti = run(*e, anti);
            auto want = [](std::size_t k, const std::vector<std::size_t>& negative) {
                return std::find(negative.begin(), negative.end(), k) != negative.end() ? T(-0.0) : T(0);
            };
            for (std::size_t k = 1; k < s.n; k += 2)
                EXPECT_EQ(bits_of(y_sym[k]), bits_of(want(k, s.sym_negative))) << "N=" << s.n << " symmetric k=" << k;
            for (std::size_t k = 0; k < s.n; k += 2)
                EXPECT_EQ(bits_of(y_anti[k]), bits_of(want(k, s.anti_negative))) << "N=" << s.n << " antisymmetric k=" << k;
        }
    }
}

}  // namespace
}  // namespace kelto
