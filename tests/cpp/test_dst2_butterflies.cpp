// DST-II butterflies of lengths 2 to 9 and 16: accuracy, batching and
// in-place/out-of-place agreement to the bit, the constructors' twiddles, and
// the exact values that the kernels' groupings produce.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <numbers>
#include <vector>

#include "butterfly_checks.h"
#include "cpu_features.h"
#include "reference.h"
#include "trig.h"
#include "type2/dst2_butterfly16.h"
#include "type2/dst2_butterfly2.h"
#include "type2/dst2_butterfly3.h"
#include "type2/dst2_butterfly4.h"
#include "type2/dst2_butterfly5.h"
#include "type2/dst2_butterfly6.h"
#include "type2/dst2_butterfly7.h"
#include "type2/dst2_butterfly8.h"
#include "type2/dst2_butterfly9.h"

namespace kelto {
namespace {

using test::bits_of;
using test::mirrored;
using test::random_signal;
using test::ref_dst2;
using test::run;

// (cos(pi a), sin(pi a)) as the builders store it: one sincospi call at -a.
template <class T>
Complex<T> pair(T a) {
    // The builders store the pair from this one call at -a, with the sine negated back; the checks
    // below compare bits, so the expected pair has to be produced the same way.
    const auto sc = sincospi(-a);
    return {sc.cos, -sc.sin};
}

// One butterfly under test: its length n and a factory that each check calls to get an executor.
template <class T>
struct Case {
    std::size_t n;
    std::function<ExecutorHandle<T>()> make;
    // Every value an impulse at x0 may produce: stored constants and literals.
    std::vector<T> constants;
};

// Lays each pair out as re then im, in the order given, so both the cosine and the sine of a pair
// become candidates for the impulse test.
template <class T>
std::vector<T> flatten(std::initializer_list<Complex<T>> pairs) {
    std::vector<T> v;
    for (const auto& p : pairs) {
        v.push_back(p.re);
        v.push_back(p.im);
    }
    return v;
}

// Cosines are listed next to sines because past the middle an impulse output equals a cosine: for
// N = 4, y_2 = sin(3pi/8) = cos(pi/8), which is the re of pair(1/8), while y_1 = sin(pi/4) is the
// literal r.
template <class T>
std::vector<Case<T>> all_cases() {
    // r, h and q are the impulse outputs of the shortest lengths: N = 2 gives y_0 = sin(pi/4) = r,
    // and N = 3 gives sin(pi/6) = h, sin(pi/3) = q and 1.
    const T r = T(0.7071067811865476);
    const T h = T(0.5);
    const T q = T(0.8660254037844386);
    const T one = T(1);
    // Appends literals to a copy of the flattened pairs; v is taken by value, so each case gets
    // its own list.
    auto with = [](std::vector<T> v, std::initializer_list<T> more) {
        v.insert(v.end(), more);
        return v;
    };
    // Lengths 5 and 6 take their pairs as constructor arguments; the lambdas capture these arrays
    // by value, so every call of make builds from the same pairs that the constants list records.
    const auto p5 = std::array<Complex<T>, 2>{pair(T(1) / T(10)), pair(T(3) / T(10))};
    const auto p6 = std::array<Complex<T>, 1>{pair(T(1) / T(12))};
    return {
        {2, [] { return std::make_shared<const Dst2Butterfly2<T>>(); }, {r, one}},
        {3, [] { return std::make_shared<const Dst2Butterfly3<T>>(); }, {h, q, one}},
        {4, [] { return make_dst2_butterfly4<T>(); }, with(flatten({pair(T(1) / T(8))}), {r, one})},
        {5, [p5] { return std::make_shared<const Dst2Butterfly5<T>>(p5); }, with(flatten({p5[0], p5[1]}), {one})},
        {6, [p6] { return std::make_shared<const Dst2Butterfly6<T>>(p6); }, with(flatten({p6[0]}), {r, h, q, one})},
        {7, [] { return make_dst2_butterfly7<T>(); },
         with(flatten({pair(T(1) / T(14)), pair(T(2) / T(14)), pair(T(3) / T(14))}), {one})},
        {8, [] { return make_dst2_butterfly8<T>(); },
         with(flatten({pair(T(1) / T(8)), pair(T(1) / T(16)), pair(T(3) / T(16))}), {r, one})},
        {9, [] { return make_dst2_butterfly9<T>(); },
         with(flatten({pair(T(1) / T(18)), pair(T(2) / T(18)), pair(T(3) / T(18)), pair(T(4) / T(18))}), {one})},
        {16, [] { return make_dst2_butterfly16<T>(); },
         with(flatten({pair(T(1) / T(32)), pair(T(3) / T(32)), pair(T(5) / T(32)), pair(T(7) / T(32)),
                       pair(T(1) / T(8)), pair(T(1) / T(16)), pair(T(3) / T(16))}),
              {r, one})},
    };
}

template <class T>
class Dst2Butterflies : public ::testing::Test {};
using SampleTypes = ::testing::Types<float, double>;
TYPED_TEST_SUITE(Dst2Butterflies, SampleTypes);

// Each case is compared with the direct DST-II sum, in both precisions.
TYPED_TEST(Dst2Butterflies, MatchesReference) {
    using T = TypeParam;
    for (const auto& c : all_cases<T>()) test::check_blocks_and_impulses<T>(c.make(), c.n, 0, ref_dst2<T>);
}

TYPED_TEST(Dst2Butterflies, BatchesAndOutOfPlaceAreBitIdenticalToSingleBlocks) {
    using T = TypeParam;
    for (const auto& c : all_cases<T>()) test::check_batches_match_single_blocks<T>(c.make(), 6, 5);
}

TYPED_TEST(Dst2Butterflies, SizeErrorsLeaveBuffersUntouched) {
    using T = TypeParam;
    for (const auto& c : all_cases<T>()) test::check_length_errors<T>(c.make());
}

TYPED_TEST(Dst2Butterflies, ConstructorsStoreTheirPairsInOrder) {
    using T = TypeParam;
    // Equality by bit pattern, so a +0/-0 mismatch or a last-bit rounding difference fails where
    // == would pass.
    auto eq = [](const Complex<T>& a, const Complex<T>& b) {
        return bits_of(a.re) == bits_of(b.re) && bits_of(a.im) == bits_of(b.im);
    };
    const auto any4 = make_dst2_butterfly4<T>();
    const auto b4 = std::dynamic_pointer_cast<const Dst2Butterfly4<T>>(any4);
    // With AVX2 and FMA the factory returns a type that is not Dst2Butterfly4, so the twiddles are
    // read back through an impulse: y_0 = sin(pi/8) and y_2 = sin(3pi/8) = cos(pi/8).
    if (cpu_has_avx2_fma()) {
        // The vectorised twin: (1, 0, 0, 0) gives (sin, sqrt(1/2), cos, 1) of
        // the same pair, exactly.
        ASSERT_EQ(b4, nullptr);
        std::vector<T> x = {1, 0, 0, 0};
        ASSERT_TRUE(any4->execute(x));
        EXPECT_TRUE(eq({x[2], x[0]}, pair(T(1) / T(8))));
    } else {
        ASSERT_NE(b4, nullptr);
        EXPECT_TRUE(eq(b4->twiddles()[0], pair(T(1) / T(8))));
        // The double-precision cosine and sine bound the stored pair within 2e-7, which is loose
        // enough for float rounding.
        EXPECT_NEAR(b4->twiddles()[0].re, std::cos(std::numbers::pi / 8), 2e-7);
        EXPECT_NEAR(b4->twiddles()[0].im, std::sin(std::numbers::pi / 8), 2e-7);
    }

    const auto b8 = std::dynamic_pointer_cast<const Dst2Butterfly8<T>>(make_dst2_butterfly8<T>());
    ASSERT_NE(b8, nullptr);
    EXPECT_TRUE(eq(b8->twiddles()[0], pair(T(1) / T(8))));
    EXPECT_TRUE(eq(b8->twiddles()[1], pair(T(1) / T(16))));
    EXPECT_TRUE(eq(b8->twiddles()[2], pair(T(3) / T(16))));

    const auto b7 = std::dynamic_pointer_cast<const Dst2Butterfly7<T>>(make_dst2_butterfly7<T>());
    const auto b9 = std::dynamic_pointer_cast<const Dst2Butterfly9<T>>(make_dst2_butterfly9<T>());
    ASSERT_NE(b7, nullptr);
    ASSERT_NE(b9, nullptr);
    // Length 7 keeps j/14 for j = 1..3 and length 9 keeps j/18 for j = 1..4, each at index j - 1.
    for (int j = 1; j <= 3; ++j) EXPECT_TRUE(eq(b7->twiddles()[j - 1], pair(T(j) / T(14))));
    for (int j = 1; j <= 4; ++j) EXPECT_TRUE(eq(b9->twiddles()[j - 1], pair(T(j) / T(18))));

    const auto b16 = std::dynamic_pointer_cast<const Dst2Butterfly16<T>>(make_dst2_butterfly16<T>());
    ASSERT_NE(b16, nullptr);
    // Length 16 holds the four odd multiples of 1/32, then the three pairs of length 8, and then
    // 1/8 once more at index 7.
    const T fractions[8] = {T(1) / T(32), T(3) / T(32), T(5) / T(32), T(7) / T(32),
                            T(1) / T(8),  T(1) / T(16), T(3) / T(16), T(1) / T(8)};
    for (int i = 0; i < 8; ++i) EXPECT_TRUE(eq(b16->twiddles()[i], pair(fractions[i]))) << i;
    // Both 1/8 entries must agree to the bit.
    EXPECT_TRUE(eq(b16->twiddles()[4], b16->twiddles()[7]));

    // Each call builds a new executor.
    EXPECT_NE(make_dst2_butterfly16<T>(), make_dst2_butterfly16<T>());
}

// Lengths 2 to 9: an impulse at x0 returns in every y_k exactly one stored
// constant or literal (the one standing for sin(pi (k+1)/(2N))), and
// y_(N-1) = 1. (Length 16 is a factorised network; see its own test.)
TYPED_TEST(Dst2Butterflies, ImpulseReturnsStoredConstants) {
    using T = TypeParam;
    for (const auto& c : all_cases<T>()) {
        if (c.n == 16) continue;
        std::vector<T> x(c.n, T(0));
        x[0] = T(1);
        const auto y = run(*c.make(), x);
        // The last output is sin(pi N/(2N)) = 1 for every N, so it must be exact.
        EXPECT_EQ(y[c.n - 1], T(1)) << "N=" << c.n;
        for (std::size_t k = 0; k < c.n; ++k) {
            const double want = std::sin(std::numbers::pi * double(k + 1) / double(2 * c.n));
            // The lookup is bit for bit: a value one ulp away from every listed constant is not
            // found.
            const auto it = std::find_if(c.constants.begin(), c.constants.end(), [&](T v) {
                return bits_of(v) == bits_of(y[k]);
            });
            EXPECT_NE(it, c.constants.end()) << "N=" << c.n << " k=" << k << " y=" << y[k];
            EXPECT_NEAR(double(y[k]), want, 1e-6) << "N=" << c.n << " k=" << k;
        }
    }
    // Length 8 spelled out: S1, S2, S3, R, C3, C2, C1, 1 of j pi/16.
    const auto p2 = pair(T(1) / T(8)), p1 = pair(T(1) / T(16)), p3 = pair(T(3) / T(16));
    std::vector<T> x(8, T(0));
    x[0] = T(1);
    const auto y = run(*make_dst2_butterfly8<T>(), x);
    // Traced from y_k = sin(pi (k+1)/16): y_3 = sin(pi/4) is the literal, y_4 = sin(5pi/16) =
    // cos(3pi/16) = p3.re, y_5 = cos(2pi/16) = p2.re and y_6 = cos(pi/16) = p1.re.
    const std::vector<T> want = {p1.im, p2.im, p3.im, T(0.7071067811865476), p3.re, p2.re, p1.re, T(1)};
    for (std::size_t k = 0; k < 8; ++k) EXPECT_EQ(bits_of(y[k]), bits_of(want[k])) << k;
}

// Folds: symmetric blocks give exact zeros at odd indices, antisymmetric ones
// at even indices; the alternating block gives N at the end.
TYPED_TEST(Dst2Butterflies, FoldsGiveExactZeros) {
    using T = TypeParam;
    for (const auto& c : all_cases<T>()) {
        const auto e = c.make();
        // Mirroring n to N-1-n multiplies the DST-II sine by (-1)^k, so a symmetric pair cancels
        // at odd k and an antisymmetric pair cancels at even k; the kernels must reach these zeros
        // exactly.
        const auto [sym, anti] = mirrored(random_signal<T>(c.n, 12));
        const auto y_sym = run(*e, sym);
        const auto y_anti = run(*e, anti);
        for (std::size_t k = 1; k < c.n; k += 2) EXPECT_EQ(y_sym[k], T(0)) << "N=" << c.n << " k=" << k;
        for (std::size_t k = 0; k < c.n; k += 2) EXPECT_EQ(y_anti[k], T(0)) << "N=" << c.n << " k=" << k;

        std::vector<T> alt(c.n);
        for (std::size_t i = 0; i < c.n; ++i) alt[i] = i % 2 ? T(-1) : T(1);
        const auto y_alt = run(*e, alt);
        // For x_n = (-1)^n the last output has weights sin(pi(2n+1)/2) = (-1)^n, so every term is
        // 1 and the sum is N exactly.
        EXPECT_EQ(y_alt[c.n - 1], T(c.n)) << "N=" << c.n;
        // Lengths 5, 7 and 9 only come near zero; for N = 9 in float the bound is 16 * 9 *
        // 1.19e-7, about 1.7e-5.
        const bool exact = c.n == 2 || c.n == 3 || c.n == 4 || c.n == 6 || c.n == 8 || c.n == 16;
        for (std::size_t k = 0; k + 1 < c.n; ++k) {
            if (exact) {
                EXPECT_EQ(y_alt[k], T(0)) << "N=" << c.n << " k=" << k;
            } else {
                EXPECT_NEAR(double(y_alt[k]), 0.0, 16 * double(c.n) * std::numeric_limits<T>::epsilon());
            }
        }

        // All ones is a symmetric block, so its odd outputs must be exact zeros too.
        const auto y_ones = run(*e, std::vector<T>(c.n, T(1)));
        for (std::size_t k = 1; k < c.n; k += 2) EXPECT_EQ(y_ones[k], T(0)) << "N=" << c.n << " k=" << k;
    }
}

TYPED_TEST(Dst2Butterflies, PinnedSmallBlocksAndSignedZeros) {
    using T = TypeParam;
    const T r = T(0.7071067811865476);
    // Traced: N = 2 gives sin(pi/4) + sin(3pi/4) = 2r and sin(pi/2) + sin(3pi/2) = 0; N = 3 gives
    // 1/2 + 1 + 1/2 = 2, q + 0 - q = 0 and 1 - 1 + 1 = 1.
    EXPECT_EQ(run(Dst2Butterfly2<T>(), {T(1), T(1)}), (std::vector<T>{T(2) * r, T(0)}));
    EXPECT_EQ(run(Dst2Butterfly3<T>(), {T(1), T(1), T(1)}), (std::vector<T>{T(2), T(0), T(1)}));
    // With (1, -1, 1) the middle term flips: 1/2 - 1 + 1/2 = 0, q - 0 - q = 0 and 1 + 1 + 1 = 3.
    // Vector == counts -0 as 0, so signs are not checked here.
    EXPECT_EQ(run(Dst2Butterfly3<T>(), {T(1), T(-1), T(1)}), (std::vector<T>{T(0), T(0), T(3)}));

    // Length 7 adds +0 where the middle sample would stand: the -0 products
    // of the odd outputs come out as +0.
    const auto y7 = run(*make_dst2_butterfly7<T>(), {T(-0.0), T(-0.0), T(-0.0), T(0), T(0), T(0), T(0)});
    // Bits are compared, so a -0 at any odd output fails.
    for (std::size_t k : {1, 3, 5}) EXPECT_EQ(bits_of(y7[k]), bits_of(T(0))) << k;
}

TYPED_TEST(Dst2Butterflies, Length16ImpulseAndAlternatingInput) {
    using T = TypeParam;
    const auto e = make_dst2_butterfly16<T>();
    const auto b16 = std::dynamic_pointer_cast<const Dst2Butterfly16<T>>(e);
    ASSERT_NE(b16, nullptr);
    std::vector<T> x(16, T(0));
    x[0] = T(1);
    const auto y = run(*e, x);
    // An impulse gives y_0 = sin(pi/32), the im of the first stored pair, and y_15 = sin(pi/2) =
    // 1.
    EXPECT_EQ(bits_of(y[0]), bits_of(b16->twiddles()[0].im));
    EXPECT_EQ(y[15], T(1));

    // (-1)^n gives 16 at y15 and exact zeros elsewhere.
    std::vector<T> alt(16);
    for (std::size_t i = 0; i < 16; ++i) alt[i] = i % 2 ? T(-1) : T(1);
    const auto y_alt = run(*e, alt);
    // As in the fold test, length 16 must give exact zeros here.
    for (std::size_t k = 0; k < 15; ++k) EXPECT_EQ(y_alt[k], T(0)) << k;
    EXPECT_EQ(y_alt[15], T(16));
}

}  // namespace
}  // namespace kelto
