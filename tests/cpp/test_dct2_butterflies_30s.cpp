// DCT-II butterflies of lengths 30, 31, 32, 35, 36, 37 and 48: accuracy
// against the long-double reference, batches and in-place/out-of-place runs
// bit-identical to single blocks, the argument checks in their order, and
// the exact values that their literals, state and groupings produce.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "butterfly_checks.h"
#include "cpu_features.h"
#include "dct2_cache.h"
#include "error.h"
#include "planner.h"
#include "reference.h"
#include "type2/butterfly30.h"
#include "type2/butterfly31.h"
#include "type2/butterfly32.h"
#include "type2/butterfly35.h"
#include "type2/butterfly36.h"
#include "type2/butterfly37.h"
#include "type2/butterfly48.h"

namespace kelto {
namespace {

using test::bits_of;
using test::impulse;
using test::random_signal;
using test::ref_dct2;
using test::run;

// The scratch length listed is what scratch_length() reports; no kernel here
// uses any.
template <class T>
std::vector<test::FixedCase<T>> all_cases() {
    return {
        {30, 0, [] { return std::make_shared<const Dct2Butterfly30<T>>(); }},
        {31, 0, [] { return std::make_shared<const Dct2Butterfly31<T>>(); }},
        {32, 32, [] { return std::make_shared<const Dct2Butterfly32<T>>(); }},
        {35, 0, [] { return std::make_shared<const Dct2Butterfly35<T>>(); }},
        {36, 0, [] { return std::make_shared<const Dct2Butterfly36<T>>(); }},
        {37, 0, [] { return std::make_shared<const Dct2Butterfly37<T>>(); }},
        {48, 0, [] { return std::make_shared<const Dct2Butterfly48<T>>(); }},
    };
}

template <class T>
ExecutorHandle<T> make(std::size_t n) {
    return test::make_case(all_cases<T>(), n);
}

// The 64-bit literals c[j] = cos(j pi/(2N)), j = 1 .. N-1, of the folded prime
// kernels, as the kernels must multiply by them; several are deliberately a
// few ulps off the nearest double.
const std::vector<double> kCos31 = {
    0.9987165071710528, 0.9948693233918952, 0.9884683243281114, 0.9795299412524945, 0.9680771188662043,
    0.9541392564000488, 0.9377521321470804, 0.9189578116202306, 0.8978045395707417, 0.8743466161445822,
    0.8486442574947509, 0.8207634412072763, 0.7907757369376986, 0.7587581226927909, 0.72479278722912,
    0.6889669190756866, 0.6513724827222221, 0.6121059825476629, 0.5712682150947923, 0.5289640103269625,
    0.485301962531081, 0.4403941515576343, 0.39435585511331855, 0.34730525284482033, 0.29936312297335793,
    0.25065253225872064, 0.20129852008866006, 0.1514277775045767, 0.10116832198743217, 0.05064916883871267,
};
const std::vector<double> kCos37 = {
    0.9990989662046815, 0.9963974885425265, 0.991900435258877, 0.9856159103477085, 0.9775552389476863,
    0.9677329469334989, 0.956166734739251, 0.9428774454610842, 0.9278890272965093, 0.9112284903881358,
    0.8929258581495685, 0.8730141131611882, 0.8515291377333113, 0.8285096492438422, 0.8039971303669405,
    0.7780357543184395, 0.7506723052527244, 0.7219560939545245, 0.6919388689775462, 0.6606747233900814,
    0.6282199972956424, 0.5946331763042867, 0.5599747861375954, 0.5243072835572317, 0.4876949438136346,
    0.4502037448176734, 0.4119012482439927, 0.37285647778030856, 0.33313979474205757, 0.2928227712765505,
    0.2519780613851252, 0.21067926999572625, 0.16900082032184907, 0.12701781974687884, 0.08480592447550919,
    0.04244120319614822,
};

template <class T>
class Dct2Butterflies30s : public ::testing::Test {};
using SampleTypes = ::testing::Types<float, double>;
TYPED_TEST_SUITE(Dct2Butterflies30s, SampleTypes);

TYPED_TEST(Dct2Butterflies30s, MatchesReference) {
    using T = TypeParam;
    for (const auto& c : all_cases<T>()) test::check_blocks_and_impulses<T>(c.make(), c.n, c.scratch, ref_dct2<T>);
}

// No scratch (of any length, also empty) is read or written.
TYPED_TEST(Dct2Butterflies30s, BatchesAndOutOfPlaceAreBitIdenticalToSingleBlocks) {
    using T = TypeParam;
    for (const auto& c : all_cases<T>()) test::check_batches_match_single_blocks<T>(c.make(), 5, 3);
}

TYPED_TEST(Dct2Butterflies30s, SizeErrorsComeInOrderAndTouchNothing) {
    using T = TypeParam;
    for (const auto& c : all_cases<T>()) test::check_length_errors<T>(c.make());
}

// Blocks of ones: y0 = N exactly; the kernels built from sums and
// differences of whole columns also give exact zeros everywhere else.
TYPED_TEST(Dct2Butterflies30s, OnesGiveNAndExactZeros) {
    using T = TypeParam;
    for (const auto& c : all_cases<T>()) {
        const auto y = run(*c.make(), std::vector<T>(c.n, T(1)));
        EXPECT_EQ(y[0], T(c.n)) << "N=" << c.n;
        if (c.n == 31 || c.n == 35 || c.n == 37) continue;
        for (std::size_t k = 1; k < c.n; ++k) EXPECT_EQ(y[k], T(0)) << "N=" << c.n << " k=" << k;
        if (c.n == 36) {
            for (std::size_t k = 1; k < c.n; ++k) EXPECT_EQ(bits_of(y[k]), bits_of(T(0))) << "N=36 k=" << k;
        }
    }
}

// Length 36: y[12] = E2(0) reads only columns 0, 2, 3 and 5, so a NaN in
// column 1 or 4 (n mod 3 = 1) spares it; any other NaN reaches every output.
// An infinity at x7 gives infinities where no difference of infinities forms.
TYPED_TEST(Dct2Butterflies30s, Length36NonFiniteInputsReachTheirOutputs) {
    using T = TypeParam;
    const auto e = make<T>(36);
    for (std::size_t n = 0; n < 36; ++n) {
        auto x = random_signal<T>(36, 21);
        x[n] = std::numeric_limits<T>::quiet_NaN();
        const auto y = run(*e, x);
        for (std::size_t k = 0; k < 36; ++k)
            EXPECT_EQ(std::isnan(y[k]), !(n % 3 == 1 && k == 12)) << "n=" << n << " k=" << k;
    }
    std::vector<T> x(36, T(0));
    x[7] = std::numeric_limits<T>::infinity();
    const auto y = run(*e, x);
    const std::vector<std::size_t> infinite = {0, 1, 3, 5, 6, 9, 15, 18, 24, 30};
    for (std::size_t k = 0; k < 36; ++k) {
        const bool inf = std::find(infinite.begin(), infinite.end(), k) != infinite.end();
        if (k == 12) {
            EXPECT_TRUE(std::isfinite(y[k]));
        } else if (inf) {
            EXPECT_TRUE(std::isinf(y[k])) << "k=" << k;
        } else {
            EXPECT_TRUE(std::isnan(y[k])) << "k=" << k;
        }
    }
    // An impulse at x0 stays within 1e-15 of cos(pi k/72) in f64.
    if constexpr (sizeof(T) == 8) {
        const auto y0 = run(*e, impulse<T>(36, 0));
        for (std::size_t k = 0; k < 36; ++k)
            EXPECT_NEAR(y0[k], std::cos(3.14159265358979323846 * double(k) / 72.0), 1e-15) << "k=" << k;
    }
}

// Lengths 31 and 37: an impulse at either end reproduces the literal table to
// the bit, one at the middle gives 1, 0, -1, 0, ...; every zero that the folds
// leave carries the sign its output's accumulation gives: +0 where k mod 4 is
// 0 or 1, -0 where it is 2 or 3.
TYPED_TEST(Dct2Butterflies30s, FoldedPrimesReproduceTheirLiteralsAndSignTheirZeros) {
    using T = TypeParam;
    const std::vector<std::pair<std::size_t, const std::vector<double>*>> tables = {{31, &kCos31}, {37, &kCos37}};
    for (const auto& [n, table] : tables) {
        SCOPED_TRACE("N=" + std::to_string(n));
        const auto e = make<T>(n);
        const std::size_t h = (n - 1) / 2;
        const auto signed_zero = [](std::size_t k) { return k % 4 < 2 ? T(0) : T(-0.0); };

        const auto first = run(*e, impulse<T>(n, 0));
        const auto last = run(*e, impulse<T>(n, n - 1));
        const auto middle = run(*e, impulse<T>(n, h));
        const auto zeros = run(*e, std::vector<T>(n, T(0)));
        EXPECT_EQ(first[0], T(1));
        EXPECT_EQ(last[0], T(1));
        for (std::size_t k = 1; k < n; ++k) {
            const T c = static_cast<T>((*table)[k - 1]);
            EXPECT_EQ(bits_of(first[k]), bits_of(c)) << "k=" << k;
            EXPECT_EQ(bits_of(last[k]), bits_of(k % 2 ? T(-c) : c)) << "k=" << k;
        }
        for (std::size_t k = 0; k < n; ++k) {
            const T want = k % 2 ? signed_zero(k) : (k % 4 == 0 ? T(1) : T(-1));
            EXPECT_EQ(bits_of(middle[k]), bits_of(want)) << "k=" << k;
            EXPECT_EQ(bits_of(zeros[k]), bits_of(signed_zero(k))) << "k=" << k;
        }

        // Mirror-symmetric blocks: every folded difference is +0.
        auto sym = random_signal<T>(n, 9);
        for (std::size_t i = 0; i < h; ++i) sym[n - 1 - i] = sym[i];
        const auto y_sym = run(*e, sym);
        for (std::size_t k = 1; k < n; k += 2) EXPECT_EQ(bits_of(y_sym[k]), bits_of(signed_zero(k))) << "k=" << k;

        // Ones: y0 = N exactly, the odd outputs signed zeros, the even ones
        // (length 31) only rounding away from zero.
        const auto ones = run(*e, std::vector<T>(n, T(1)));
        EXPECT_EQ(ones[0], T(n));
        for (std::size_t k = 1; k < n; k += 2) EXPECT_EQ(bits_of(ones[k]), bits_of(signed_zero(k))) << "k=" << k;
        if (n == 31) {
            const T bound = sizeof(T) == 8 ? T(5e-16) : T(1.4e-6);
            for (std::size_t k = 2; k < n; k += 2) EXPECT_LE(std::fabs(ones[k]), bound) << "k=" << k;
        }

        // A NaN at the middle reaches y0 and the even outputs only; anywhere
        // else it reaches every output.
        for (std::size_t at : {h, std::size_t(0), h + 1}) {
            auto x = random_signal<T>(n, 10);
            x[at] = std::numeric_limits<T>::quiet_NaN();
            const auto y = run(*e, x);
            for (std::size_t k = 0; k < n; ++k) EXPECT_EQ(std::isnan(y[k]), at != h || k % 2 == 0) << "at=" << at << " k=" << k;
        }
    }
}

// Length 30: an impulse at x0 passes every constant through unchanged, and
// alternating signs cancel exactly in every even output.
TYPED_TEST(Dct2Butterflies30s, Length30ImpulseGivesItsConstants) {
    using T = TypeParam;
    constexpr bool f64 = sizeof(T) == 8;
    const auto e = make<T>(30);
    const auto y = run(*e, impulse<T>(30, 0));
    const std::vector<std::pair<std::size_t, T>> want = {
        {0, T(1)},
        {6, T(0.9510565162951535)},
        {10, f64 ? T(0.8660254037844386) : T(0.866025388f)},
        {12, T(0.8090169943749475)},
        {15, T(0.7071067811865476)},
        {18, T(0.5877852522924731)},
        {20, T(0.5)},
        {24, T(0.30901699437494745)},
    };
    for (const auto& [k, v] : want) EXPECT_EQ(bits_of(y[k]), bits_of(v)) << "k=" << k;

    std::vector<T> alt(30);
    for (std::size_t i = 0; i < 30; ++i) alt[i] = i % 2 ? T(-1) : T(1);
    const auto ya = run(*e, alt);
    for (std::size_t k = 0; k < 30; k += 2) EXPECT_EQ(ya[k], T(0)) << "k=" << k;
}

// Length 32: a constant block gives 32 z exactly and exact zeros; the
// reported scratch length is 32 although no operation wants any.
TYPED_TEST(Dct2Butterflies30s, Length32ConstantBlocksAndUnusedScratch) {
    using T = TypeParam;
    const auto e = make<T>(32);
    EXPECT_EQ(e->scratch_length(), 32u);
    for (T z : {T(1), T(-0.375), T(1e10)}) {
        std::vector<T> x(64, z);
        std::vector<T> short_scratch(31, T(5));
        ASSERT_TRUE(e->execute_with_scratch(x, short_scratch).has_value());
        EXPECT_EQ(short_scratch, std::vector<T>(31, T(5)));
        for (std::size_t b = 0; b < 2; ++b) {
            EXPECT_EQ(x[32 * b], T(32) * z);
            for (std::size_t k = 1; k < 32; ++k) EXPECT_EQ(x[32 * b + k], T(0)) << "z=" << z << " k=" << k;
        }
    }
}

// Length 35: x17 sits at DFT position 0, so it comes out as cos(pi k/2).
TYPED_TEST(Dct2Butterflies30s, Length35MiddleImpulseGivesExactCosines) {
    using T = TypeParam;
    const auto y = run(*make<T>(35), impulse<T>(35, 17));
    for (std::size_t k = 0; k < 35; ++k) {
        const T want = k % 2 ? T(0) : (k % 4 == 0 ? T(1) : T(-1));
        EXPECT_EQ(y[k], want) << "k=" << k;
    }
}

// Length 48: zeros stay +0; when the last two members of every input triple
// are equal the scaled differences vanish, y16 is zero and each pair of
// outputs fed by one length-16 coefficient is equal up to sign, bit for bit.
TYPED_TEST(Dct2Butterflies30s, Length48TriplesWithEqualEndsShareTheirValues) {
    using T = TypeParam;
    const auto e = make<T>(48);
    const auto zeros = run(*e, std::vector<T>(48, T(0)));
    for (std::size_t k = 0; k < 48; ++k) EXPECT_EQ(bits_of(zeros[k]), bits_of(T(0))) << "k=" << k;

    // (b, c) of each triple m, as the kernel orders them.
    const std::vector<std::pair<std::size_t, std::size_t>> ends = {
        {0, 32},  {30, 33}, {29, 2},  {35, 3},  {36, 27}, {5, 26},  {6, 38},  {24, 39},
        {23, 8},  {41, 9},  {42, 21}, {11, 20}, {12, 44}, {18, 45}, {17, 14}, {47, 15}};
    auto x = random_signal<T>(48, 17);
    for (const auto& [b, c] : ends) x[c] = x[b];
    const auto y = run(*e, x);
    EXPECT_EQ(y[16], T(0));
    for (int i = 1; i < 16; ++i) {
        const std::size_t sum = i < 11 ? 32 - 3 * i : 3 * i - 32;
        if (i <= 5) {
            EXPECT_EQ(bits_of(y[32 + 3 * i]), bits_of(y[sum])) << "i=" << i;
        } else {
            EXPECT_EQ(bits_of(y[64 - 3 * i]), bits_of(T(-y[sum]))) << "i=" << i;
        }
    }
}

// The DCT-II planner reaches these lengths through their cells and never
// through an FFT: it hands out the portable butterfly (lengths 31, 32, 36
// and 37 may get a vectorised twin on processors with AVX2 and FMA), shared
// with the cell, with the bits of one built directly.
TYPED_TEST(Dct2Butterflies30s, PlannerServesTheButterfliesFromTheirCells) {
    using T = TypeParam;
    for (const auto& c : all_cases<T>()) {
        SCOPED_TRACE("N=" + std::to_string(c.n));
        const auto plan = plan_dct2<T>(c.n);
        ASSERT_TRUE(plan.has_value());
        const std::string what = (*plan)->describe();
        EXPECT_EQ(what.find("Fft"), std::string::npos) << what;
        const auto cell = dct2_cached<T>(c.n);
        ASSERT_TRUE(cell.has_value());
        EXPECT_EQ(cell->get(), plan->get());

        const bool may_have_twin = c.n == 31 || c.n == 32 || c.n == 36 || c.n == 37;
        if (may_have_twin && cpu_has_avx2_fma() && what != "Dct2Butterfly" + std::to_string(c.n)) continue;
        EXPECT_EQ(what, "Dct2Butterfly" + std::to_string(c.n));
        const auto x = random_signal<T>(5 * c.n, 31);
        const auto got = run(**plan, x);
        const auto want = run(*c.make(), x);
        for (std::size_t i = 0; i < x.size(); ++i) ASSERT_EQ(bits_of(got[i]), bits_of(want[i])) << "i=" << i;
    }
}

}  // namespace
}  // namespace kelto
