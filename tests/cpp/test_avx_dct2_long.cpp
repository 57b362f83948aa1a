// The AVX2/FMA DCT-II butterflies of the long prime lengths 29, 31 and 37:
// values against the long-double reference, batches (scalar path alone, one
// group, a group and a left-over block) bit-identical to single calls, in
// place equal to out of place, the frame's argument checks, and the exact
// values their literal tables and groupings pin. Skipped where the processor
// lacks AVX2/FMA.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>
#include <cstddef>
#include <string>
#include <type_traits>
#include <vector>

#include "avx/type2/long_butterflies.h"
#include "avx_test_support.h"
#include "butterfly_checks.h"
#include "cpu_features.h"
#include "error.h"
#include "reference.h"
#include "dct2_cache.h"
#include "type2/butterfly29.h"
#include "type2/butterfly31.h"
#include "type2/butterfly32.h"
#include "type2/butterfly36.h"
#include "type2/butterfly37.h"
#include "type2/butterfly49.h"
#include "type2/butterfly64.h"

namespace kelto {
namespace {

using test::avx_suffix;
using test::bits_of;
using test::is_f32;
using test::random_signal;
using test::run;
using test::same_bits;

#define KELTO_NEED_AVX() KELTO_SKIP_WITHOUT_AVX("the vectorised butterflies")

template <class T>
ExecutorHandle<T> prime(std::size_t n) {
    if constexpr (is_f32<T>()) {
        if (n == 29) return make_avx_dct2_butterfly29f();
        if (n == 31) return make_avx_dct2_butterfly31f();
        return make_avx_dct2_butterfly37f();
    } else {
        if (n == 29) return make_avx_dct2_butterfly29d();
        if (n == 31) return make_avx_dct2_butterfly31d();
        return make_avx_dct2_butterfly37d();
    }
}

// cos(m pi / 2N), m = 1..N-1, as each precision's kernel must use them: a few
// 64-bit entries are deliberately off the nearest double, and every 32-bit
// entry is the nearest float (a sample of each table, checked bit for bit).
struct Pinned {
    std::size_t n, m;
    double d;
    float f;
};
const Pinned kPinned[] = {
    {29, 1, 0.9985334138511238, 0.9985334f},   {29, 14, 0.7259954919231307, 0.7259955f},
    {29, 26, 0.1617819965527647, 0.161782f},   {29, 28, 0.05413890858541746, 0.05413891f},
    {31, 10, 0.8743466161445822, 0.8743466f},  {31, 26, 0.25065253225872064, 0.25065252f},
    {31, 30, 0.05064916883871267, 0.05064917f}, {37, 3, 0.991900435258877, 0.99190044f},
    {37, 28, 0.37285647778030856, 0.37285647f}, {37, 36, 0.04244120319614822, 0.042441204f},
};

template <class T>
class AvxDct2LongPrimes : public ::testing::Test {};
using Precisions = ::testing::Types<float, double>;
TYPED_TEST_SUITE(AvxDct2LongPrimes, Precisions);

TYPED_TEST(AvxDct2LongPrimes, MatchReferenceAndSingleBlocks) {
    using T = TypeParam;
    KELTO_NEED_AVX();
    for (std::size_t n : {29, 31, 37}) {
        const auto ex = prime<T>(n);
        test::check_butterfly<T>(ex, n, &test::ref_dct2<T>);
        // 17 blocks: two f32 groups and a left-over, four f64 groups and one.
        const auto batch = random_signal<T>(17 * n, 7);
        std::vector<T> singles;
        for (std::size_t b = 0; b < 17; ++b) {
            const auto one = run<T>(ex, std::vector<T>(batch.begin() + b * n, batch.begin() + (b + 1) * n));
            singles.insert(singles.end(), one.begin(), one.end());
        }
        EXPECT_TRUE(same_bits(run<T>(ex, batch), singles)) << n;
    }
}

TYPED_TEST(AvxDct2LongPrimes, FrameArgumentErrors) {
    using T = TypeParam;
    KELTO_NEED_AVX();
    for (std::size_t n : {29, 31, 37}) test::check_length_errors<T>(prime<T>(n));
}

// Impulses at the first, last and middle sample and symmetric blocks give
// the literal table, its mirror and exact zeros and ones.
TYPED_TEST(AvxDct2LongPrimes, ImpulsesGiveTheirTablesExactly) {
    using T = TypeParam;
    KELTO_NEED_AVX();
    for (std::size_t n : {29, 31, 37}) {
        SCOPED_TRACE(n);
        const std::size_t p = (n - 1) / 2;
        const auto ex = prime<T>(n);
        const auto first = test::impulse_response<T>(ex, 0);
        const auto last = test::impulse_response<T>(ex, n - 1);
        const auto mid = test::impulse_response<T>(ex, p);
        EXPECT_EQ(first[0], T(1));
        EXPECT_EQ(last[0], T(1));
        EXPECT_EQ(mid[0], T(1));
        for (std::size_t k = 1; k < n; ++k) {
            SCOPED_TRACE("output " + std::to_string(k));
            EXPECT_EQ(last[k], k % 2 ? -first[k] : first[k]);
            if (k % 2)
                EXPECT_EQ(mid[k], T(0));
            else
                EXPECT_EQ(mid[k], k % 4 == 0 ? T(1) : T(-1));
        }
        for (const Pinned& pin : kPinned)
            if (pin.n == n) {
                EXPECT_EQ(bits_of(first[pin.m]), bits_of(is_f32<T>() ? T(pin.f) : T(pin.d))) << pin.m;
            }

        const auto [sym, anti] = test::mirrored(random_signal<T>(n, 3));
        const auto ys = run<T>(ex, sym);
        const auto ya = run<T>(ex, anti);
        for (std::size_t k = 0; k < n; ++k) EXPECT_EQ(k % 2 ? ys[k] : ya[k], T(0)) << "output " << k;
        // A block of zeros: outputs 2, 3 mod 4 are negated chains.
        const auto zeros = run<T>(ex, std::vector<T>(n, T(0)));
        for (std::size_t k = 0; k < n; ++k)
            EXPECT_EQ(bits_of(zeros[k]), bits_of(k % 4 >= 2 ? T(-0.0) : T(0))) << "output " << k;
    }
}

// Output 2 is the left-to-right sum of the rounded products s[n] w(2, n),
// minus the middle sample; the weights come from the impulse response.
TYPED_TEST(AvxDct2LongPrimes, OutputTwoIsSummedUnfused) {
    using T = TypeParam;
    KELTO_NEED_AVX();
    for (std::size_t n : {29, 31, 37}) {
        SCOPED_TRACE(n);
        const std::size_t p = (n - 1) / 2;
        const auto ex = prime<T>(n);
        std::vector<T> w(p);
        for (std::size_t i = 0; i < p; ++i) w[i] = test::impulse_response<T>(ex, i)[2];
        for (unsigned seed = 1; seed <= 20; ++seed) {
            const auto x = random_signal<T>(n, seed);
            T acc = T(0);
            for (std::size_t i = 0; i < p; ++i) {
                const T prod = (x[i] + x[n - 1 - i]) * w[i];
                acc = i == 0 ? prod : acc + prod;
            }
            EXPECT_EQ(bits_of(run<T>(ex, x)[2]), bits_of(T(acc - x[p]))) << "seed " << seed;
        }
    }
}

// The cells hold the vectorised twin on this processor, and it agrees with
// the portable butterfly of its length within the reference tolerance.
TYPED_TEST(AvxDct2LongPrimes, CellsHoldTheTwinAndAgreeWithThePortableButterfly) {
    using T = TypeParam;
    KELTO_NEED_AVX();
    const std::pair<std::size_t, ExecutorHandle<T>> portable[] = {
        {29, make_dct2_butterfly29<T>()},
        {31, std::make_shared<const Dct2Butterfly31<T>>()},
        {32, std::make_shared<const Dct2Butterfly32<T>>()},
        {36, std::make_shared<const Dct2Butterfly36<T>>()},
        {37, std::make_shared<const Dct2Butterfly37<T>>()},
        {49, make_dct2_butterfly49<T>()},
        {64, make_dct2_butterfly64<T>()},
    };
    for (const auto& [n, reference] : portable) {
        SCOPED_TRACE(n);
        const auto cell = dct2_cached<T>(n);
        ASSERT_TRUE(cell.has_value());
        EXPECT_EQ((*cell)->describe(), "AvxDct2Butterfly" + std::to_string(n) + avx_suffix<T>());
        const auto x = random_signal<T>(9 * n, 23);
        const auto avx = run<T>(*cell, x);
        const auto port = run<T>(reference, x);
        double worst = 0, scale = 0;
        for (std::size_t i = 0; i < x.size(); ++i) {
            worst = std::max(worst, std::abs(double(avx[i]) - double(port[i])));
            scale = std::max(scale, std::abs(double(port[i])));
        }
        EXPECT_LE(worst / scale, 2 * test::tolerance<T>(n));
    }
}

}  // namespace
}  // namespace kelto
