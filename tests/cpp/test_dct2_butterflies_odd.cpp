// DCT-II butterflies of lengths 10, 11, 13, 14, 15, 17 and 19: accuracy,
// batching and in-place/out-of-place agreement to the bit, and the exact
// values that the fixed literals and groupings of the kernels produce.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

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

using test::max_rel_error;
using test::random_signal;
using test::ref_dct2;
using test::tolerance;

template <class T>
auto bits(T v) {
    if constexpr (sizeof(T) == 8) return std::bit_cast<std::uint64_t>(v);
    else return std::bit_cast<std::uint32_t>(v);
}

template <class T>
struct Case {
    std::size_t n;
    std::function<ExecutorHandle<T>()> make;
};

template <class T>
std::vector<Case<T>> all_cases() {
    return {
        {10, [] { return std::make_shared<const Dct2Butterfly10<T>>(); }},
        {11, [] { return std::make_shared<const Dct2Butterfly11<T>>(); }},
        {13, [] { return std::make_shared<const Dct2Butterfly13<T>>(); }},
        {14, [] { return std::make_shared<const Dct2Butterfly14<T>>(); }},
        {15, [] { return std::make_shared<const Dct2Butterfly15<T>>(sincospi(-(T(1) / T(6))).cos); }},
        {17, [] { return std::make_shared<const Dct2Butterfly17<T>>(); }},
        {19, [] { return std::make_shared<const Dct2Butterfly19<T>>(); }},
    };
}

template <class T>
std::vector<T> run(const DctExecutor<T>& e, std::vector<T> x) {
    EXPECT_TRUE(e.execute(x).has_value());
    return x;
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
    for (const auto& c : all_cases<T>()) {
        const auto e = c.make();
        EXPECT_EQ(e->length(), c.n);
        EXPECT_EQ(e->scratch_length(), 0u);
        for (unsigned seed = 1; seed <= 4; ++seed) {
            const auto x = random_signal<T>(c.n, seed);
            EXPECT_LE(max_rel_error(run(*e, x), ref_dct2(x)), tolerance<T>(c.n)) << "N=" << c.n;
        }
        // Each basis vector separately, so that no coefficient can hide.
        for (std::size_t i = 0; i < c.n; ++i) {
            std::vector<T> x(c.n, T(0));
            x[i] = T(1);
            EXPECT_LE(max_rel_error(run(*e, x), ref_dct2(x)), tolerance<T>(c.n)) << "N=" << c.n << " i=" << i;
        }
    }
}

TYPED_TEST(Dct2ButterfliesOdd, BatchesAndOutOfPlaceAreBitIdenticalToSingleBlocks) {
    using T = TypeParam;
    for (const auto& c : all_cases<T>()) {
        const auto e = c.make();
        const auto data = random_signal<T>(9 * c.n, 5);
        std::vector<std::vector<T>> single(9);
        for (std::size_t b = 0; b < 9; ++b)
            single[b] = run(*e, std::vector<T>(data.begin() + b * c.n, data.begin() + (b + 1) * c.n));
        for (std::size_t blocks = 1; blocks <= 9; ++blocks) {
            const std::vector<T> input(data.begin(), data.begin() + blocks * c.n);
            std::vector<T> in_place = input;
            std::vector<T> scratch(3, T(7));
            ASSERT_TRUE(e->execute_with_scratch(in_place, scratch).has_value());
            std::vector<T> out(input.size(), T(-1));
            const std::vector<T> input_copy = input;
            ASSERT_TRUE(e->execute_out_of_place(input, out).has_value());
            EXPECT_EQ(input, input_copy);
            EXPECT_EQ(scratch, std::vector<T>(3, T(7)));
            for (std::size_t i = 0; i < input.size(); ++i) {
                ASSERT_EQ(bits(in_place[i]), bits(single[i / c.n][i % c.n])) << "N=" << c.n << " blocks=" << blocks;
                ASSERT_EQ(bits(out[i]), bits(in_place[i])) << "N=" << c.n << " blocks=" << blocks;
            }
        }
    }
}

TYPED_TEST(Dct2ButterfliesOdd, SizeErrorsLeaveBuffersUntouched) {
    using T = TypeParam;
    for (const auto& c : all_cases<T>()) {
        const auto e = c.make();
        const std::uint64_t n = c.n;
        for (std::uint64_t len : {n - 1, n + 1, 2 * n + 3}) {
            std::vector<T> x(len, T(3));
            EXPECT_EQ(e->execute(x).error(), DctError::invalid_size_multiplier(len, n));
            EXPECT_EQ(x, std::vector<T>(len, T(3)));
        }
        std::vector<T> empty;
        EXPECT_TRUE(e->execute(empty).has_value());
        EXPECT_TRUE(e->execute_out_of_place(std::vector<T>{}, empty).has_value());

        std::vector<T> out(n + 1, T(2));
        EXPECT_EQ(e->execute_out_of_place(std::vector<T>(n + 1), out).error(),
                  DctError::invalid_size_multiplier(n + 1, n));
        EXPECT_EQ(e->execute_out_of_place(std::vector<T>(n), out).error(), DctError::invalid_size_multiplier(n + 1, n));
        std::vector<T> out3(3 * n, T(2));
        EXPECT_EQ(e->execute_out_of_place(std::vector<T>(2 * n), out3).error(),
                  DctError::out_of_place_size_doesnt_match(2 * n, 3 * n));
        std::vector<T> out1(n, T(2));
        EXPECT_EQ(e->execute_out_of_place(std::vector<T>{}, out1).error(),
                  DctError::out_of_place_size_doesnt_match(0, n));
        EXPECT_EQ(out1, std::vector<T>(n, T(2)));
        EXPECT_EQ(out3, std::vector<T>(3 * n, T(2)));
    }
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
        const auto e = std::find_if(cases.begin(), cases.end(), [n](const auto& c) { return c.n == n; })->make();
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
            EXPECT_EQ(bits(y_first[k]), bits(c)) << "N=" << n << " k=" << k;
            EXPECT_EQ(bits(y_last[k]), bits(k % 2 ? T(-c) : c)) << "N=" << n << " k=" << k;
        }
        for (std::size_t k = 0; k < n; ++k) {
            const T want = k % 2 ? T(0) : (k % 4 == 0 ? T(1) : T(-1));
            EXPECT_EQ(y_mid[k], want) << "N=" << n << " k=" << k;
        }

        auto sym = random_signal<T>(n, 9);
        auto anti = sym;
        for (std::size_t i = 0; i < h; ++i) {
            sym[n - 1 - i] = sym[i];
            anti[n - 1 - i] = -anti[i];
        }
        anti[h] = T(0);
        const auto y_sym = run(*e, sym);
        const auto y_anti = run(*e, anti);
        for (std::size_t k = 1; k < n; k += 2) EXPECT_EQ(bits(y_sym[k]), bits(T(0))) << "N=" << n << " k=" << k;
        for (std::size_t k = 0; k < n; k += 2) EXPECT_EQ(bits(y_anti[k]), bits(T(0))) << "N=" << n << " k=" << k;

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
        auto sym = random_signal<T>(c.n, 11);
        auto anti = sym;
        for (std::size_t i = 0; i < c.n / 2; ++i) {
            sym[c.n - 1 - i] = sym[i];
            anti[c.n - 1 - i] = -anti[i];
        }
        if (c.n % 2) anti[c.n / 2] = T(0);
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
        const auto e = std::find_if(cases.begin(), cases.end(), [&](const auto& c) { return c.n == s.n; })->make();
        for (unsigned seed : {13u, 14u}) {
            auto sym = random_signal<T>(s.n, seed);
            auto anti = sym;
            for (std::size_t i = 0; i < s.n / 2; ++i) {
                sym[s.n - 1 - i] = sym[i];
                anti[s.n - 1 - i] = -anti[i];
            }
            if (s.n % 2) anti[s.n / 2] = T(0);
            const auto y_sym = run(*e, sym);
            const auto y_anti = run(*e, anti);
            auto want = [](std::size_t k, const std::vector<std::size_t>& negative) {
                return std::find(negative.begin(), negative.end(), k) != negative.end() ? T(-0.0) : T(0);
            };
            for (std::size_t k = 1; k < s.n; k += 2)
                EXPECT_EQ(bits(y_sym[k]), bits(want(k, s.sym_negative))) << "N=" << s.n << " symmetric k=" << k;
            for (std::size_t k = 0; k < s.n; k += 2)
                EXPECT_EQ(bits(y_anti[k]), bits(want(k, s.anti_negative))) << "N=" << s.n << " antisymmetric k=" << k;
        }
    }
}

}  // namespace
}  // namespace kelto
