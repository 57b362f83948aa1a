// DCT-IV butterflies of lengths 17 to 32: values against the long-double
// reference, batches, in place against out of place and the argument errors
// through the shared frame; the outputs that are exact by construction; the
// worked sums of 17 and 26 to the last bit; the tables built from sincospi.
#include <gtest/gtest.h>

#include <type_traits>

#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "butterfly_checks.h"
#include "dct4_cache.h"
#include "planner.h"
#include "reference.h"
#include "trig.h"
#include "twiddles.h"
#include "type2/butterfly9.h"
#include "type4/butterfly17.h"
#include "type4/butterfly19.h"
#include "type4/butterfly23.h"
#include "type4/butterfly26.h"
#include "type4/butterfly27.h"
#include "type4/butterfly29.h"
#include "type4/butterfly30.h"
#include "type4/butterfly_even.h"

#include "cpu_features.h"

namespace kelto {
namespace {

template <class T>
class Dct4LongButterflyTest : public ::testing::Test {};
using Precisions = ::testing::Types<float, double>;
TYPED_TEST_SUITE(Dct4LongButterflyTest, Precisions);

constexpr std::size_t kLengths[] = {17, 18, 19, 20, 22, 23, 24, 26, 27, 28, 29, 30, 32};
constexpr std::size_t kOddPrimes[] = {17, 19, 23, 29};

// The executor of the cell of length n.
template <class T>
ExecutorHandle<T> make(std::size_t n) {
    auto c = dct4_cached<T>(n);
    EXPECT_TRUE(c.has_value()) << n;
    return c ? *c : nullptr;
}

// Each cell holds its own butterfly type, built from its own table.
TYPED_TEST(Dct4LongButterflyTest, CellsHoldTheButterflies) {
    using T = TypeParam;
    EXPECT_NE(dynamic_cast<const Dct4Butterfly17<T>*>(make<T>(17).get()), nullptr);
    EXPECT_NE(dynamic_cast<const Dct4Butterfly19<T>*>(make<T>(19).get()), nullptr);
    EXPECT_NE(dynamic_cast<const Dct4Butterfly23<T>*>(make<T>(23).get()), nullptr);
    EXPECT_NE(dynamic_cast<const Dct4Butterfly29<T>*>(make<T>(29).get()), nullptr);
    auto same_table = [](const auto* ex, const auto& table) {
        return ex != nullptr && test::same_bits(std::vector<T>(ex->twiddles().begin(), ex->twiddles().end()),
                                                std::vector<T>(table.begin(), table.end()));
    };
    EXPECT_TRUE(same_table(dynamic_cast<const Dct4Butterfly18<T>*>(make<T>(18).get()),
                           make_dct4_even_twiddles<T, 18, 18>()));
    EXPECT_TRUE(same_table(dynamic_cast<const Dct4Butterfly20<T>*>(make<T>(20).get()),
                           make_dct4_even_twiddles<T, 20, 20>()));
    EXPECT_TRUE(same_table(dynamic_cast<const Dct4Butterfly22<T>*>(make<T>(22).get()),
                           make_dct4_even_twiddles<T, 22, 22>()));
    EXPECT_TRUE(same_table(dynamic_cast<const Dct4Butterfly24<T>*>(make<T>(24).get()),
                           make_dct4_even_twiddles<T, 24, 27>()));
    EXPECT_TRUE(same_table(dynamic_cast<const Dct4Butterfly26<T>*>(make<T>(26).get()),
                           make_dct4_butterfly26_twiddles<T>()));
    // The f32 cell of 27 holds the vectorised twin on AVX2/FMA processors.
    if (std::is_same_v<T, double> || !cpu_has_avx2_fma())
        EXPECT_TRUE(same_table(dynamic_cast<const Dct4Butterfly27<T>*>(make<T>(27).get()),
                               make_dct4_butterfly27_twiddles<T>()));
    EXPECT_TRUE(same_table(dynamic_cast<const Dct4Butterfly28<T>*>(make<T>(28).get()),
                           make_dct4_even_twiddles<T, 28, 28>()));
    EXPECT_TRUE(same_table(dynamic_cast<const Dct4Butterfly30<T>*>(make<T>(30).get()),
                           make_dct4_butterfly30_twiddles<T>()));
    EXPECT_TRUE(same_table(dynamic_cast<const Dct4Butterfly32<T>*>(make<T>(32).get()),
                           make_dct4_even_twiddles<T, 32, 48>()));
}

// Plans of these lengths, and the DST-IV, MDCT and radix-p plans whose inner
// DCT-IV is one of them, run on the cells: no FFT anywhere in the tree.
TYPED_TEST(Dct4LongButterflyTest, PlansReachTheCellsWithoutAnFft) {
    using T = TypeParam;
    for (std::size_t n : kLengths) {
        SCOPED_TRACE("length " + std::to_string(n));
        auto dct4 = plan_dct4<T>(n);
        ASSERT_TRUE(dct4);
        EXPECT_EQ(dct4->get(), make<T>(n).get());
        auto on_the_cell = [&](const PlanResult<T>& plan) {
            ASSERT_TRUE(plan);
            const std::string tree = (*plan)->describe();
            EXPECT_EQ(tree.find("Fft"), std::string::npos) << tree;
            EXPECT_NE(tree.find((*dct4)->describe()), std::string::npos) << tree;
        };
        on_the_cell(plan_dst4<T>(n));
        if (n % 2 == 0) on_the_cell(plan_mdct<T>(n));  // the MDCT needs an even length
        test::check_transform<T>(*plan_dst4<T>(n), &test::ref_dst4<T>, 6);
    }
    // Radix steps over an inner cell: 187 = 11 x 17, 115 = 5 x 23, 87 = 3 x 29.
    for (std::size_t n : {std::size_t(187), std::size_t(115), std::size_t(87)}) {
        auto plan = plan_dct4<T>(n);
        ASSERT_TRUE(plan);
        const std::string tree = (*plan)->describe();
        EXPECT_EQ(tree.find("Fft"), std::string::npos) << tree;
        test::check_transform<T>(*plan, &test::ref_dct4<T>, 7);
    }
}

TYPED_TEST(Dct4LongButterflyTest, EveryLengthThroughTheFrame) {
    using T = TypeParam;
    for (std::size_t n : kLengths) test::check_butterfly<T>(make<T>(n), n, &test::ref_dct4<T>);
}

TYPED_TEST(Dct4LongButterflyTest, ImpulsesAtBothEndsAndTheInverse) {
    using T = TypeParam;
    for (std::size_t n : kLengths) {
        SCOPED_TRACE("length " + std::to_string(n));
        const auto ex = make<T>(n);
        const auto first = test::impulse_response<T>(ex, 0);
        const auto last = test::impulse_response<T>(ex, n - 1);
        for (std::size_t k = 0; k < n; ++k) {
            const test::Ld angle = test::kPi * test::Ld(2 * k + 1) / test::Ld(4 * n);
            EXPECT_NEAR(double(first[k]), double(std::cos(angle)), test::tolerance<T>(n)) << k;
            const double sign = k % 2 == 0 ? 1.0 : -1.0;
            EXPECT_NEAR(double(last[k]), sign * double(std::sin(angle)), test::tolerance<T>(n)) << k;
        }
        test::check_twice_gives_half_length_times<T>(ex, 77);
    }
}

// The middle input of the folded primes only meets sqrt(1/2) and the signs
// + - - + of (2k+1) pi/4, so its response is exact.
TYPED_TEST(Dct4LongButterflyTest, MiddleImpulseOfTheFoldedPrimesIsExact) {
    using T = TypeParam;
    const T r = kSqrtHalf<T>;
    for (std::size_t n : kOddPrimes) {
        const auto y = test::impulse_response<T>(make<T>(n), (n - 1) / 2);
        for (std::size_t k = 0; k < n; ++k) {
            const T want = (k % 4 == 0 || k % 4 == 3) ? r : -r;
            EXPECT_EQ(test::bits_of(y[k]), test::bits_of(want)) << n << " " << k;
        }
    }
}

TYPED_TEST(Dct4LongButterflyTest, Length29ZerosAndInfinity) {
    using T = TypeParam;
    const auto ex = make<T>(29);
    // Zeros of either sign give +0 everywhere.
    for (T zero : {T(0), T(-0.0)}) {
        std::vector<T> x(29, zero);
        x[3] = T(0);  // mixed signs too
        ASSERT_TRUE(ex->execute(x));
        for (std::size_t k = 0; k < 29; ++k) EXPECT_EQ(test::bits_of(x[k]), test::bits_of(T(0))) << k;
    }
    // +inf at x[0] of the middle block: +inf, then NaN from inf - inf in the
    // sine branch; the neighbours keep their values.
    auto buf = test::random_signal<T>(3 * 29, 5);
    std::vector<T> want(buf.begin(), buf.end());
    ASSERT_TRUE(ex->execute(want));
    buf[29] = std::numeric_limits<T>::infinity();
    ASSERT_TRUE(ex->execute(buf));
    EXPECT_EQ(buf[29], std::numeric_limits<T>::infinity());
    for (std::size_t k = 1; k < 29; ++k) EXPECT_TRUE(std::isnan(buf[29 + k])) << k;
    for (std::size_t i : {std::size_t(0), std::size_t(28), std::size_t(58), std::size_t(86)})
        EXPECT_EQ(test::bits_of(buf[i]), test::bits_of(want[i])) << i;
}

// A NaN reaches every output of its own block (every output depends on every
// input) and no other block.
TYPED_TEST(Dct4LongButterflyTest, NanStaysInItsBlock) {
    using T = TypeParam;
    for (std::size_t n : {std::size_t(27), std::size_t(32)}) {
        for (std::size_t at : {std::size_t(0), std::size_t(7), n - 1}) {
            auto buf = test::random_signal<T>(5 * n, 9);
            auto clean = buf;
            ASSERT_TRUE(make<T>(n)->execute(clean));
            buf[3 * n + at] = std::numeric_limits<T>::quiet_NaN();
            ASSERT_TRUE(make<T>(n)->execute(buf));
            for (std::size_t i = 0; i < buf.size(); ++i) {
                if (i / n == 3)
                    EXPECT_TRUE(std::isnan(buf[i])) << n << " " << at << " " << i;
                else
                    EXPECT_EQ(test::bits_of(buf[i]), test::bits_of(clean[i])) << n << " " << at << " " << i;
            }
        }
    }
}

// Inputs only at 3m+1 go through the nine-point step alone: the outputs
// 18+k and 17-k are exactly -y[k].
TYPED_TEST(Dct4LongButterflyTest, Length27MiddleThirdMirrors) {
    using T = TypeParam;
    std::vector<T> x(27, T(0));
    const auto r = test::random_signal<T>(9, 12);
    for (std::size_t m = 0; m < 9; ++m) x[3 * m + 1] = r[m];
    ASSERT_TRUE(make<T>(27)->execute(x));
    for (std::size_t k = 0; k < 9; ++k) {
        EXPECT_EQ(test::bits_of(x[18 + k]), test::bits_of(T(-x[k]))) << k;
        EXPECT_EQ(test::bits_of(x[17 - k]), test::bits_of(T(-x[k]))) << k;
    }
}

// One mirrored pair of length 26: y[0] is its rotated real part and y[25]
// its rotated imaginary part with the sign (-1)^m, bit for bit.
TYPED_TEST(Dct4LongButterflyTest, Length26SinglePair) {
    using T = TypeParam;
    auto ex = std::make_shared<const Dct4Butterfly26<T>>(make_dct4_butterfly26_twiddles<T>());
    const auto& t = ex->twiddles();
    for (std::size_t m = 0; m < 13; ++m) {
        std::vector<T> x(26, T(0));
        const T a = T(0.75) - T(m) / T(16), b = T(-0.3) + T(m) / T(32);
        x[m] = a;
        x[25 - m] = b;
        ASSERT_TRUE(ex->execute(x));
        const T u = t[2 * m] * a + t[2 * m + 1] * b;
        const T w = t[2 * m + 1] * a - t[2 * m] * b;
        EXPECT_EQ(test::bits_of(x[0]), test::bits_of(u)) << m;
        EXPECT_EQ(test::bits_of(x[25]), test::bits_of(m % 2 == 0 ? w : T(-w))) << m;
    }
}

// The worked output pairs, written out with their literals and groupings.
TYPED_TEST(Dct4LongButterflyTest, WorkedSumsToTheLastBit) {
    using T = TypeParam;
    {
        // Length 17, outputs 1 and 2.
        const auto x = test::random_signal<T>(17, 3);
        const T c[17] = {T(0),
                         T(0.9957341762950345), T(0.9829730996839018), T(0.961825643172819),
                         T(0.9324722294043558), T(0.8951632913550623), T(0.8502171357296141),
                         T(0.7980172272802395), T(0.7390089172206591), T(0.6736956436465572),
                         T(0.6026346363792564), T(0.5264321628773558), T(0.4457383557765383),
                         T(0.3612416661871529), T(0.27366299007208295), T(0.18374951781657034),
                         T(0.09226835946330202)};
        const T s = T(0.7071067811865476);
        T u[8], v[8];
        for (int j = 0; j < 8; ++j) {
            const T a = (x[j] + x[16 - j]) * s, b = (x[j] - x[16 - j]) * s;
            const int t = 8 - j;
            u[j] = a * c[t] + b * c[17 - t];
            v[j] = a * c[17 - t] - b * c[t];
        }
        const T m = x[8] * s;
        const T W = u[0] * c[2] + u[1] * c[6] + u[2] * c[10] + u[3] * c[14] - u[4] * c[16] - u[5] * c[12] -
                    u[6] * c[8] - u[7] * c[4] - m;
        const T X = v[0] * c[15] + v[1] * c[11] + v[2] * c[7] + v[3] * c[3] + v[4] * c[1] + v[5] * c[5] +
                    v[6] * c[9] + v[7] * c[13];
        auto y = x;
        ASSERT_TRUE(make<T>(17)->execute(y));
        EXPECT_EQ(test::bits_of(y[1]), test::bits_of(T(W - X)));
        EXPECT_EQ(test::bits_of(y[2]), test::bits_of(T(W + X)));
    }
    {
        // Length 26, outputs 1 to 4.
        auto ex = std::make_shared<const Dct4Butterfly26<T>>(make_dct4_butterfly26_twiddles<T>());
        const auto& t = ex->twiddles();
        const auto x = test::random_signal<T>(26, 4);
        T u[13], w[13];
        for (int m = 0; m < 13; ++m) {
            u[m] = t[2 * m] * x[m] + t[2 * m + 1] * x[25 - m];
            w[m] = t[2 * m + 1] * x[m] - t[2 * m] * x[25 - m];
        }
        T Su[6], Du[6], Sw[6], Dw[6];
        for (int j = 0; j < 6; ++j) {
            Su[j] = u[j] + u[12 - j];
            Du[j] = u[j] - u[12 - j];
            Sw[j] = w[j] + w[12 - j];
            Dw[j] = w[j] - w[12 - j];
        }
        const T A1 = T(0.12053668025532298) * Sw[0] + T(0.35460488704253573) * Sw[1] +
                     T(0.5680647467311558) * Sw[2] + T(0.7485107481711012) * Sw[3] +
                     T(0.8854560256532099) * Sw[4] + T(0.970941817426052) * Sw[5] + w[6];
        const T B1 = T(0.992708874098054) * Du[0] + T(0.9350162426854148) * Du[1] +
                     T(0.8229838658936565) * Du[2] + T(0.6631226582407952) * Du[3] +
                     T(0.46472317204376856) * Du[4] + T(0.23931566428755777) * Du[5];
        const T A2 = -T(0.970941817426052) * Su[0] - T(0.7485107481711012) * Su[1] -
                     T(0.35460488704253573) * Su[2] + T(0.12053668025532298) * Su[3] +
                     T(0.5680647467311558) * Su[4] + T(0.8854560256532099) * Su[5] + u[6];
        const T B2 = T(0.23931566428755777) * Dw[0] + T(0.6631226582407952) * Dw[1] +
                     T(0.9350162426854148) * Dw[2] + T(0.992708874098054) * Dw[3] +
                     T(0.8229838658936565) * Dw[4] + T(0.46472317204376856) * Dw[5];
        auto y = x;
        ASSERT_TRUE(ex->execute(y));
        EXPECT_EQ(test::bits_of(y[1]), test::bits_of(T(A1 + B1)));
        EXPECT_EQ(test::bits_of(y[2]), test::bits_of(T(B1 - A1)));
        EXPECT_EQ(test::bits_of(y[3]), test::bits_of(T(B2 - A2)));
        EXPECT_EQ(test::bits_of(y[4]), test::bits_of(T(-(A2 + B2))));
    }
}

// Every table entry is one sincospi call of T at its own argument (formed in
// T), never narrowed from the 64-bit table.
TYPED_TEST(Dct4LongButterflyTest, TablesComeFromSincospiOfTheSamplePrecision) {
    using T = TypeParam;
    // (cos, -sin) of sincospi(-num/den) for a table pair.
    auto pair = [](const T* at, int num, int den) {
        const SinCos<T> sc = sincospi(-(static_cast<T>(num) / static_cast<T>(den)));
        return test::bits_of(at[0]) == test::bits_of(sc.cos) && test::bits_of(at[1]) == test::bits_of(T(-sc.sin));
    };
    struct Rotations {
        std::size_t n;
        std::vector<T> table;
    };
    const Rotations rotations[] = {
        {18, [] { auto t = make_dct4_even_twiddles<T, 18, 18>(); return std::vector<T>(t.begin(), t.end()); }()},
        {20, [] { auto t = make_dct4_even_twiddles<T, 20, 20>(); return std::vector<T>(t.begin(), t.end()); }()},
        {22, [] { auto t = make_dct4_even_twiddles<T, 22, 22>(); return std::vector<T>(t.begin(), t.end()); }()},
        {24, [] { auto t = make_dct4_even_twiddles<T, 24, 27>(); return std::vector<T>(t.begin(), t.end()); }()},
        {26, [] { auto t = make_dct4_butterfly26_twiddles<T>(); return std::vector<T>(t.begin(), t.end()); }()},
        {28, [] { auto t = make_dct4_even_twiddles<T, 28, 28>(); return std::vector<T>(t.begin(), t.end()); }()},
        {30, [] { auto t = make_dct4_butterfly30_twiddles<T>(); return std::vector<T>(t.begin(), t.end()); }()},
        {32, [] { auto t = make_dct4_even_twiddles<T, 32, 48>(); return std::vector<T>(t.begin(), t.end()); }()},
    };
    for (const auto& r : rotations) {
        // Pairs n/2 (the rotations by (2j+1) pi/(4N)).
        for (std::size_t j = 0; j < r.n / 2; ++j)
            EXPECT_TRUE(pair(r.table.data() + 2 * j, int(2 * j + 1), int(4 * r.n))) << r.n << " " << j;
    }
    // The inner constants.
    const T* t24 = rotations[3].table.data() + 24;
    EXPECT_TRUE(pair(t24, 1, 8));
    EXPECT_EQ(test::bits_of(t24[2]), test::bits_of(sincospi(T(-1) / T(6)).cos));
    EXPECT_EQ(test::bits_of(rotations[6].table[30]), test::bits_of(sincospi(T(-1) / T(6)).cos));
    const T* t32 = rotations[7].table.data() + 32;
    const int pow2[8][2] = {{1, 8}, {1, 16}, {3, 16}, {1, 8}, {1, 32}, {3, 32}, {5, 32}, {7, 32}};
    for (int k = 0; k < 8; ++k) EXPECT_TRUE(pair(t32 + 2 * k, pow2[k][0], pow2[k][1])) << k;
    // Length 27 takes the positive arguments (2k+1)/54, cosine first.
    const auto t27 = make_dct4_butterfly27_twiddles<T>();
    for (int k = 0; k < 9; ++k) {
        const SinCos<T> sc = sincospi(static_cast<T>(2 * k + 1) / T(54));
        EXPECT_EQ(test::bits_of(t27[2 * k]), test::bits_of(sc.cos)) << k;
        EXPECT_EQ(test::bits_of(t27[2 * k + 1]), test::bits_of(sc.sin)) << k;
    }
}

// The three-by-four step inside length 24, taken alone, is a DCT-II of 12.
TYPED_TEST(Dct4LongButterflyTest, TwelvePointStepIsADct2) {
    using T = TypeParam;
    const auto table = make_dct4_even_twiddles<T, 24, 27>();
    const auto v = test::random_signal<T>(12, 8);
    T in[12], out[12];
    for (int i = 0; i < 12; ++i) in[i] = v[i];
    dct4_even::dct2_12<T, T>(in, out, table.data() + 24);
    const auto want = test::ref_dct2<T>(v);
    EXPECT_LE(test::max_rel_error(std::vector<T>(out, out + 12), want), test::tolerance<T>(12));
    for (int i = 0; i < 12; ++i) in[i] = T(1);
    dct4_even::dct2_12<T, T>(in, out, table.data() + 24);
    EXPECT_NEAR(double(out[0]), 12.0, 12 * test::tolerance<T>(12));
    for (int i = 1; i < 12; ++i) EXPECT_NEAR(double(out[i]), 0.0, 12 * test::tolerance<T>(12)) << i;
}

// The nine-point step inside length 18 performs the operations of the DCT-II
// butterfly of length 9, so on data without zero results the bits agree.
TYPED_TEST(Dct4LongButterflyTest, NinePointStepMatchesTheDct2Butterfly) {
    using T = TypeParam;
    const Dct2Butterfly9<T> dct2;
    for (unsigned seed = 1; seed <= 20; ++seed) {
        const auto v = test::random_signal<T>(9, seed);
        T in[9], got[9], want[9];
        for (int i = 0; i < 9; ++i) in[i] = v[i];
        dct4_even::dct2_9<T, T>(in, got);
        dct2.kernel(in, want);
        for (int i = 0; i < 9; ++i) EXPECT_EQ(test::bits_of(got[i]), test::bits_of(want[i])) << seed << " " << i;
    }
}

}  // namespace
}  // namespace kelto
