// Exact values of the DCT-II butterflies of lengths 20 to 27 and 29 that
// their literals, groupings and output signs fix: literal tables reproduced
// by impulses, exact and signed zeros, inputs whose zero weight keeps them out
// of an output altogether, and the length-25 rotation table.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "butterfly25_twiddles.h"
#include "butterfly_checks.h"
#include "complex.h"
#include "reference.h"
#include "twiddles.h"
#include "type2/butterfly20.h"
#include "type2/butterfly21.h"
#include "type2/butterfly22.h"
#include "type2/butterfly23.h"
#include "type2/butterfly24.h"
#include "type2/butterfly25.h"
#include "type2/butterfly26.h"
#include "type2/butterfly27.h"
#include "type2/butterfly29.h"

namespace kelto {
namespace {

using test::bits_of;
using test::random_signal;
using test::run;

template <class T>
ExecutorHandle<T> make(std::size_t n) {
    switch (n) {
        case 20: return make_dct2_butterfly20<T>();
        case 21: return make_dct2_butterfly21<T>();
        case 22: return make_dct2_butterfly22<T>();
        case 23: return make_dct2_butterfly23<T>();
        case 24: return make_dct2_butterfly24<T>();
        case 25: return make_dct2_butterfly25<T>();
        case 26: return make_dct2_butterfly26<T>();
        case 27: return make_dct2_butterfly27<T>();
        case 29: return make_dct2_butterfly29<T>();
        default: return nullptr;
    }
}

const std::vector<std::size_t> kLengths = {20, 21, 22, 23, 24, 25, 26, 27, 29};

// cos(pi j/(2N)), j = 1..N-1, as the prime kernels write them; several sit a
// few ulps off the nearest double (29: j = 28 ten ulps below).
const std::vector<double> kCos23 = {
    0.9976687691905392,  0.9906859460363308,  0.9790840876823229, 0.9629172873477992, 0.9422609221188205,
    0.9172113015054529,  0.8878852184023752,  0.8544194045464886, 0.8169698930104421, 0.7757112907044199,
    0.7308359642781241,  0.6825531432186541,  0.6310879443260528, 0.5766803221148671, 0.5195839500354336,
    0.46006503773115215, 0.39840108984624145, 0.3348796121709863, 0.2697967711570243, 0.20345601305263383,
    0.1361666490962466,  0.06824241336467093};
const std::vector<double> kCos29 = {
    0.9985334138511238,  0.9941379571543596,  0.9868265225415261,  0.9766205557100867,  0.9635499925192229,
    0.9476531711828025,  0.9289767198167914,  0.907575419670957,   0.8835120444460229,  0.8568571761675893,
    0.8276889981568906,  0.7960930657056438,  0.7621620551276365,  0.7259954919231307,  0.6876994588534233,
    0.6473862847818277,  0.6051742151937651,  0.5611870653623825,  0.5155538571770217,  0.4684084406997901,
    0.41988910156026454, 0.3701381553399144,  0.31930153013597995, 0.26752833852922087, 0.21497044021102407,
    0.1617819965527647,  0.10811901842394177, 0.05413890858541746};

template <class T>
class Dct2Butterflies20sExact : public ::testing::Test {};
using SampleTypes = ::testing::Types<float, double>;
TYPED_TEST_SUITE(Dct2Butterflies20sExact, SampleTypes);

// Lengths 23 and 29: impulses at either end give the literal table to the
// bit, the middle gives 1, +0, -1, -0, ...; blocks of +0 and -0 give the signs
// that the final negation of outputs 2 and 3 mod 4 leaves; mirror symmetry
// gives exact zeros; the middle input never reaches an odd output.
TYPED_TEST(Dct2Butterflies20sExact, FoldedPrimesReproduceLiteralsAndSignedZeros) {
    using T = TypeParam;
    constexpr double kOnesTol = sizeof(T) == 8 ? 1e-14 : 1e-6;
    for (const auto& [n, table] : {std::pair{std::size_t(23), &kCos23}, std::pair{std::size_t(29), &kCos29}}) {
        SCOPED_TRACE("N=" + std::to_string(n));
        const auto e = make<T>(n);
        const std::size_t h = (n - 1) / 2;
        const auto first = test::impulse_response<T>(e, 0);
        const auto last = test::impulse_response<T>(e, n - 1);
        const auto middle = test::impulse_response<T>(e, h);
        EXPECT_EQ(bits_of(first[0]), bits_of(T(1)));
        EXPECT_EQ(bits_of(last[0]), bits_of(T(1)));
        for (std::size_t k = 1; k < n; ++k) {
            const T c = static_cast<T>((*table)[k - 1]);
            EXPECT_EQ(bits_of(first[k]), bits_of(c)) << "k=" << k;
            EXPECT_EQ(bits_of(last[k]), bits_of(k % 2 ? T(-c) : c)) << "k=" << k;
        }
        const T period[4] = {T(1), T(0), T(-1), T(-0.0)};
        for (std::size_t k = 0; k < n; ++k) EXPECT_EQ(bits_of(middle[k]), bits_of(period[k % 4])) << "k=" << k;

        const auto pos = run(e, std::vector<T>(n, T(0)));
        const auto neg = run(e, std::vector<T>(n, T(-0.0)));
        for (std::size_t k = 0; k < n; ++k) {
            const T want = k % 4 < 2 ? T(0) : T(-0.0);
            EXPECT_EQ(bits_of(pos[k]), bits_of(want)) << "+0, k=" << k;
            EXPECT_EQ(bits_of(neg[k]), bits_of(k == 0 ? T(-0.0) : want)) << "-0, k=" << k;
        }

        const auto [sym, anti] = test::mirrored(random_signal<T>(n, 31));
        const auto y_sym = run(e, sym);
        const auto y_anti = run(e, anti);
        for (std::size_t k = 1; k < n; k += 2) EXPECT_EQ(y_sym[k], T(0)) << "symmetric, k=" << k;
        for (std::size_t k = 0; k < n; k += 2) EXPECT_EQ(y_anti[k], T(0)) << "antisymmetric, k=" << k;

        const auto ones = run(e, std::vector<T>(n, T(1)));
        EXPECT_EQ(ones[0], T(n));
        for (std::size_t k = 1; k < n; ++k) {
            if (k % 2) EXPECT_EQ(ones[k], T(0)) << "ones, k=" << k;
            else EXPECT_LE(std::fabs(ones[k]), kOnesTol) << "ones, k=" << k;
        }
    }
}

// An input whose weight in an output is exactly zero takes no part in it: a
// NaN there leaves those outputs with the very bits they have without it and
// turns every other output of the block NaN. Neighbouring blocks are untouched.
TYPED_TEST(Dct2Butterflies20sExact, ZeroWeightInputsNeverEnterTheirOutputs) {
    using T = TypeParam;
    struct Row {
        std::size_t n;
        std::size_t at;
        std::vector<std::size_t> kept;
    };
    const std::vector<std::size_t> odd23 = {1, 3, 5, 7, 9, 11, 13, 15, 17, 19, 21};
    const std::vector<std::size_t> odd25 = {1, 3, 5, 7, 9, 11, 13, 15, 17, 19, 21, 23};
    const std::vector<std::size_t> odd29 = {1, 3, 5, 7, 9, 11, 13, 15, 17, 19, 21, 23, 25, 27};
    const std::vector<Row> table = {
        {22, 5, {2, 6, 10, 14, 18}},     {22, 16, {2, 6, 10, 14, 18}},
        {26, 6, {2, 6, 10, 14, 18, 22}}, {26, 19, {2, 6, 10, 14, 18, 22}},
        {23, 11, odd23},                 {29, 14, odd29},
        {25, 12, odd25},                 {25, 7, {5, 15}},
        {24, 1, {8}},                    {24, 22, {8}},
    };
    const T nan = std::numeric_limits<T>::quiet_NaN();
    for (const auto& r : table) {
        SCOPED_TRACE("N=" + std::to_string(r.n) + " NaN at " + std::to_string(r.at));
        const auto e = make<T>(r.n);
        const auto x = random_signal<T>(r.n, 40 + unsigned(r.at));
        const auto clean = run(e, x);
        auto poisoned = x;
        poisoned[r.at] = nan;
        const auto y = run(e, poisoned);
        for (std::size_t k = 0; k < r.n; ++k) {
            if (std::find(r.kept.begin(), r.kept.end(), k) != r.kept.end())
                EXPECT_EQ(bits_of(y[k]), bits_of(clean[k])) << "k=" << k;
            else
                EXPECT_TRUE(std::isnan(y[k])) << "k=" << k;
        }
    }
    // Any input with no zero weight poisons its whole block and nothing else.
    for (std::size_t n : kLengths) {
        SCOPED_TRACE("N=" + std::to_string(n));
        const auto e = make<T>(n);
        auto data = random_signal<T>(3 * n, 50);
        std::vector<T> singles;
        for (std::size_t b = 0; b < 3; b += 2) {
            const auto y = run(e, std::vector<T>(data.begin() + b * n, data.begin() + (b + 1) * n));
            singles.insert(singles.end(), y.begin(), y.end());
        }
        data[n] = nan;
        const auto y = run(e, data);
        for (std::size_t k = 0; k < n; ++k) {
            EXPECT_EQ(bits_of(y[k]), bits_of(singles[k])) << "first block, k=" << k;
            EXPECT_TRUE(std::isnan(y[n + k])) << "poisoned block, k=" << k;
            EXPECT_EQ(bits_of(y[2 * n + k]), bits_of(singles[n + k])) << "last block, k=" << k;
        }
    }
}

// Blocks of ones: y0 = N exactly and the outputs the groupings cancel exactly
// come out as exact zeros. Length 27 keeps two residues of its 64-bit
// literals at y6, y12 and y24.
TYPED_TEST(Dct2Butterflies20sExact, OnesGiveExactZerosWhereTheGroupingsCancel) {
    using T = TypeParam;
    constexpr bool f64 = sizeof(T) == 8;
    constexpr double kTol = f64 ? 1e-15 : 1e-6;
    for (std::size_t n : {std::size_t(20), std::size_t(24), std::size_t(25)}) {
        const auto y = run(make<T>(n), std::vector<T>(n, T(1)));
        EXPECT_EQ(y[0], T(n));
        for (std::size_t k = 1; k < n; ++k) EXPECT_EQ(y[k], T(0)) << "N=" << n << " k=" << k;
    }

    const auto y21 = run(make<T>(21), std::vector<T>(21, T(1)));
    EXPECT_EQ(y21[0], T(21));
    for (std::size_t k = 1; k < 21; ++k) {
        if (k % 3 != 0 || k == 3 || k == 9 || k == 15) EXPECT_EQ(y21[k], T(0)) << "N=21 k=" << k;
        else EXPECT_LE(std::fabs(y21[k]), kTol) << "N=21 k=" << k;
    }

    for (std::size_t n : {std::size_t(22), std::size_t(26)}) {
        const auto y = run(make<T>(n), std::vector<T>(n, T(1)));
        EXPECT_EQ(y[0], T(n));
        for (std::size_t k = 1; k < n; ++k) EXPECT_LE(std::fabs(y[k]), 2 * kTol) << "N=" << n << " k=" << k;
    }

    const auto y27 = run(make<T>(27), std::vector<T>(27, T(1)));
    EXPECT_EQ(y27[0], T(27));
    for (std::size_t k = 1; k < 27; ++k) {
        T want = T(0);
        if (f64 && k == 6) want = T(-std::ldexp(1.0, -50));
        if (f64 && (k == 12 || k == 24)) want = T(std::ldexp(1.0, -50));
        EXPECT_EQ(y27[k], want) << "N=27 k=" << k;
    }
}

// Length 24: constant blocks leave +0 everywhere but y0, whatever the sign of
// the constant, and y0 = 8 (v + 2v); a block of -0 keeps its sign only in y0.
TYPED_TEST(Dct2Butterflies20sExact, Length24ConstantBlocksGivePositiveZeros) {
    using T = TypeParam;
    const auto e = make<T>(24);
    for (T v : {T(1), T(-3.7), T(0.1), T(-0.0)}) {
        SCOPED_TRACE(v);
        const auto y = run(e, std::vector<T>(24, v));
        EXPECT_EQ(bits_of(y[0]), bits_of(T(8) * (v + T(2) * v)));
        for (std::size_t k = 1; k < 24; ++k) EXPECT_EQ(bits_of(y[k]), bits_of(T(0))) << "k=" << k;
    }
}

// Length 27: an impulse at x0 gives y1 and y2 as the first cosine entries of
// the table, the multiples of 3 as the 9-point literals, y0 = 1.
TYPED_TEST(Dct2Butterflies20sExact, Length27ImpulseReproducesItsTableAndLiterals) {
    using T = TypeParam;
    std::array<Complex<T>, 18> t;
    make_twiddles27<T>(std::span<Complex<T>, 18>(t));
    const auto y = test::impulse_response<T>(make<T>(27), 0);
    const double c9[8] = {0.984807753012208,  0.9396926207859083, 0.8660254037844386, 0.766044443118978,
                          0.6427876096865393, 0.5,                0.3420201433256687, 0.17364817766693041};
    EXPECT_EQ(bits_of(y[0]), bits_of(T(1)));
    EXPECT_EQ(bits_of(y[1]), bits_of(t[0].re));
    EXPECT_EQ(bits_of(y[2]), bits_of(t[1].re));
    for (std::size_t k = 1; k <= 8; ++k) EXPECT_EQ(bits_of(y[3 * k]), bits_of(static_cast<T>(c9[k - 1]))) << "k=" << 3 * k;
}

// The rotation table of length 25: tangents then cosines of pi a_i/25, pair i
// serving one rotation of class i/4, in T's own precision.
TYPED_TEST(Dct2Butterflies20sExact, Length25RotationTable) {
    using T = TypeParam;
    const auto t = make_butterfly25_twiddles<T>();
    const int angles[16] = {2, 8, 1, 4, 4, 6, 2, 3, 6, 4, 3, 2, 8, 2, 4, 1};
    const double eps = std::numeric_limits<T>::epsilon();
    for (int i = 0; i < 16; ++i) {
        const int j = i / 4 + 1;
        const int rule[4] = {2 * j, 10 - 2 * j, j, 5 - j};
        EXPECT_EQ(angles[i], rule[i % 4]) << "pair " << i;
        const test::Ld phi = test::kPi * angles[i] / 25;
        EXPECT_LE(std::fabs(static_cast<test::Ld>(t[i]) - std::tan(phi)), 2 * eps * std::tan(phi)) << "tan " << i;
        EXPECT_LE(std::fabs(static_cast<test::Ld>(t[16 + i]) - std::cos(phi)), 2 * eps) << "cos " << i;
    }
    // The table is the executor's whole state: one changed entry changes the result.
    auto x = random_signal<T>(25, 60);
    auto changed = t;
    changed[16] = -changed[16];
    const auto y = run(make<T>(25), x);
    const auto z = run<T>(std::make_shared<const Dct2Butterfly25<T>>(changed), x);
    EXPECT_NE(bits_of(y[1]), bits_of(z[1]));
    EXPECT_EQ(bits_of(y[5]), bits_of(z[5]));
}

// Length 25 with x = one DCT-II basis vector: y[q] = 12.5 and every other
// output zero, to within rounding.
TEST(Dct2Butterflies20sExactF64, Length25BasisVectorsAreOrthogonal) {
    const auto e = make<double>(25);
    for (int q = 1; q < 25; ++q) {
        std::vector<double> x(25);
        for (int n = 0; n < 25; ++n) x[n] = static_cast<double>(test::cos_frac((2 * n + 1) * q, 50));
        const auto y = run(e, x);
        for (int k = 0; k < 25; ++k) EXPECT_NEAR(y[k], k == q ? 12.5 : 0.0, 1e-13) << "q=" << q << " k=" << k;
    }
}

}  // namespace
}  // namespace kelto
