// Portable DCT-II butterflies of lengths 2 to 9, 12, 16 and 18: values
// against the long-double reference, the exact outputs their constants pin,
// the argument checks, and bit-identity between the grouped and single-block
// paths and between in-place and out-of-place runs.
#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <numbers>
#include <memory>
#include <span>
#include <type_traits>
#include <vector>

#include "butterfly_checks.h"
#include "complex.h"
#include "error.h"
#include "reference.h"
#include "twiddles.h"
#include "type2/butterfly12.h"
#include "type2/butterfly16.h"
#include "type2/butterfly18.h"
#include "type2/butterfly2.h"
#include "type2/butterfly3.h"
#include "type2/butterfly4.h"
#include "type2/butterfly5.h"
#include "type2/butterfly6.h"
#include "type2/butterfly7.h"
#include "type2/butterfly8.h"
#include "type2/butterfly9.h"

namespace kelto {
namespace {

using test::impulse;
using test::random_signal;
using test::run;
using test::same_bits;

// Shared handle type for the butterflies built below.
template <class T>
using Exec = std::shared_ptr<const DctExecutor<T>>;

template <class T>
T cos6() {
    // The real part of tw at 1/6, the constant passed to the length-3, 6 and 12 kernels.
    return tw<T>(T(1) / T(6)).re;
}

// Builds one butterfly of each tested length, with every constant made in T.
template <class T>
std::vector<Exec<T>> all_butterflies() {
    // Its real and imaginary parts are the two constants the length-4 kernel takes, and two of the
    // three the length-12 kernel takes.
    const auto c8 = tw<T>(T(1) / T(8));
    return {
        std::make_shared<Dct2Butterfly2<T>>(),
        std::make_shared<Dct2Butterfly3<T>>(cos6<T>()),
        std::make_shared<Dct2Butterfly4<T>>(c8.re, c8.im),
        std::make_shared<Dct2Butterfly5<T>>(),
        std::make_shared<Dct2Butterfly6<T>>(cos6<T>()),
        std::make_shared<Dct2Butterfly7<T>>(),
        std::make_shared<Dct2Butterfly8<T>>(test::dct2_butterfly8_constants<T>()),
        std::make_shared<Dct2Butterfly9<T>>(),
        std::make_shared<Dct2Butterfly12<T>>(c8.re, c8.im, cos6<T>()),
        std::make_shared<Dct2Butterfly16<T>>(test::dct2_butterfly16_constants<T>()),
        std::make_shared<Dct2Butterfly18<T>>(),
    };
}

// Bitwise equality of single values, so that signed zeros and NaN payloads
// count.
template <class T>
bool same_bits(T a, T b) {
    // memcmp compares representations, so +0 and -0 differ here and equal NaNs with the same
    // payload match.
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

template <class T>
class Dct2Butterflies : public ::testing::Test {};
using SampleTypes = ::testing::Types<float, double>;
TYPED_TEST_SUITE(Dct2Butterflies, SampleTypes);

TYPED_TEST(Dct2Butterflies, MatchReferenceAndReportShape) {
    using T = TypeParam;
    for (const auto& e : all_butterflies<T>()) {
        const std::size_t n = e->length();
        SCOPED_TRACE(n);
        // No butterfly asks for scratch.
        EXPECT_EQ(e->scratch_length(), 0u);
        for (unsigned seed = 1; seed <= 3; ++seed) {
            const auto x = random_signal<T>(n, seed);
            EXPECT_LE(test::max_rel_error(run(*e, x), test::ref_dct2(x)), test::tolerance<T>(n));
        }
    }
}

// 1 to 9 blocks cross the grouped steps (two f64 or four f32 blocks) and the
// blocks left over; each block must equal its own one-block run bit for bit.
TYPED_TEST(Dct2Butterflies, BatchesEqualSingleBlocksBitForBit) {
    using T = TypeParam;
    for (const auto& e : all_butterflies<T>()) {
        const std::size_t n = e->length();
        // Each block count gets its own seed, k + 10.
        for (std::size_t k = 1; k <= 9; ++k) {
            SCOPED_TRACE(testing::Message() << "N=" << n << " blocks=" << k);
            const auto input = random_signal<T>(k * n, static_cast<unsigned>(k + 10));
            const auto batched = run(*e, input);
            for (std::size_t b = 0; b < k; ++b) {
                std::vector<T> block(input.begin() + b * n, input.begin() + (b + 1) * n);
                std::vector<T> expected(batched.begin() + b * n, batched.begin() + (b + 1) * n);
                EXPECT_TRUE(same_bits(run(*e, block), expected)) << "block " << b;
            }

            // Out of place (with and without scratch) writes what in place leaves,
            // keeps its input, and never touches the scratch.
            std::vector<T> out(k * n, T(7));
            ASSERT_TRUE(e->execute_out_of_place(std::span<const T>(input), std::span<T>(out)).has_value());
            EXPECT_TRUE(same_bits(out, batched));
            // A 5-element scratch filled with -3 is passed although none is needed. It must come
            // back unchanged.
            std::vector<T> scratch(5, T(-3));
            std::vector<T> in_copy = input;
            std::vector<T> out2(k * n, T(0));
            ASSERT_TRUE(e->execute_out_of_place_with_scratch(std::span<const T>(in_copy), std::span<T>(out2),
                                                             std::span<T>(scratch))
                            .has_value());
            EXPECT_TRUE(same_bits(out2, batched));
            // Out-of-place runs must leave their input intact.
            EXPECT_TRUE(same_bits(in_copy, input));
            std::vector<T> in_place = input;
            ASSERT_TRUE(e->execute_with_scratch(std::span<T>(in_place), std::span<T>(scratch)).has_value());
            EXPECT_TRUE(same_bits(in_place, batched));
            EXPECT_TRUE(same_bits(scratch, std::vector<T>(5, T(-3))));
        }
    }
}

TYPED_TEST(Dct2Butterflies, ChecksComeInTheirFixedOrder) {
    using T = TypeParam;
    // test::check_length_errors runs the shared length and argument checks on each butterfly.
    for (const auto& e : all_butterflies<T>()) test::check_length_errors<T>(e);
}

TEST(Dct2ButterfliesErrors, MessagesCarryLengthsInOrder) {
    const Dct2Butterfly4<double> e(0.9, 0.4);
    std::vector<double> six(6);
    // Six elements cannot be split into blocks of 4.
    auto r = e.execute(std::span<double>(six));
    ASSERT_FALSE(r.has_value());
    EXPECT_EQ(dct_error_message(r.error()), "Size 6 is assumed to be multiplier of 4 to execute many DFT, but it wasn't");
    std::vector<double> in(4), out(8);
    // Both sizes are multiples of 4, so only their mismatch is reported, with input first.
    r = e.execute_out_of_place(std::span<const double>(in), std::span<double>(out));
    ASSERT_FALSE(r.has_value());
    EXPECT_EQ(dct_error_message(r.error()), "Input and output sizes doesn't match 4 vs 8");
    const Dct2Butterfly18<float> e18;
    std::vector<float> in36(36), out18(18);
    // 36 and 18 are each multiples of 18, so the mismatch error is given.
    auto r18 = e18.execute_out_of_place(std::span<const float>(in36), std::span<float>(out18));
    ASSERT_FALSE(r18.has_value());
    EXPECT_EQ(r18.error(), DctError::out_of_place_size_doesnt_match(36, 18));
    std::vector<float> nine(9);
    r18 = e18.execute(std::span<float>(nine));
    ASSERT_FALSE(r18.has_value());
    EXPECT_EQ(r18.error(), DctError::invalid_size_multiplier(9, 18));
}

// Asserts equal size first, then compares every element by bits and prints both values on failure.
template <class T>
void expect_bits(const std::vector<T>& got, const std::vector<T>& want) {
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t k = 0; k < want.size(); ++k)
        EXPECT_TRUE(same_bits(got[k], want[k])) << "k=" << k << " got " << got[k] << " want " << want[k];
}

TYPED_TEST(Dct2Butterflies, LengthsTwoAndFourPinnedValues) {
    using T = TypeParam;
    const T r = T(0.7071067811865476);
    const Dct2Butterfly2<T> b2;
    // All ones give (2, 0). An alternating pair gives 0, then twice r.
    expect_bits(run(b2, {T(1), T(1)}), {T(2), T(0)});
    expect_bits(run(b2, {T(1), T(-1)}), {T(0), T(2) * r});
    // The bit pattern of r is pinned for each precision. A literal that rounded differently would
    // change every expected value that uses r.
    if constexpr (std::is_same_v<T, double>) {
        EXPECT_EQ(std::bit_cast<std::uint64_t>(r), 0x3FE6A09E667F3BCDull);
        // In double, 2r must equal this literal exactly, which holds because doubling adds no
        // rounding.
        EXPECT_EQ(run(b2, {1.0, -1.0})[1], 1.4142135623730951);
    } else {
        EXPECT_EQ(std::bit_cast<std::uint32_t>(r), 0x3F3504F3u);
    }

    const auto t = tw<T>(T(1) / T(8));
    const Dct2Butterfly4<T> b4(t.re, t.im);
    // An impulse at input 0 of length 4 returns 1, t.re, r, t.im in that order.
    expect_bits(run(b4, impulse<T>(4, 0)), {T(1), t.re, r, t.im});
    expect_bits(run(b4, {T(1), T(1), T(1), T(1)}), {T(4), T(0), T(0), T(0)});
    // An antisymmetric middle pair gives zeros at outputs 0 and 2, with 2 t.im and -2 t.re at
    // outputs 1 and 3.
    expect_bits(run(b4, {T(0), T(1), T(-1), T(0)}), {T(0), T(2) * t.im, T(0), T(-2) * t.re});
}

// Folded direct evaluation: an impulse at x0 returns the kernel's constants
// themselves, one at x(N-1) the same with alternating signs, one at the middle
// exact +-1 and zeros.
TYPED_TEST(Dct2Butterflies, OddLengthsReproduceTheirConstants) {
    using T = TypeParam;
    struct Case {
        Exec<T> e;
        // The values an impulse at input 0 must give at outputs 1 to N-1. For length 3 these are
        // cos6 and 0.5.
        std::vector<double> c;  // c_1 .. c_(N-1)
    };
    const std::vector<Case> cases = {
        {std::make_shared<Dct2Butterfly3<T>>(cos6<T>()), {double(cos6<T>()), 0.5}},
        {std::make_shared<Dct2Butterfly5<T>>(),
         {0.9510565162951535, 0.8090169943749475, 0.5877852522924731, 0.30901699437494745}},
        {std::make_shared<Dct2Butterfly7<T>>(),
         {0.9749279121818236, 0.9009688679024191, 0.7818314824680298, 0.6234898018587335, 0.4338837391175581,
          0.2225209339563144}},
        {std::make_shared<Dct2Butterfly9<T>>(),
         {0.984807753012208, 0.9396926207859083, 0.8660254037844386, 0.766044443118978, 0.6427876096865393, 0.5,
          0.3420201433256687, 0.17364817766693041}},
    };
    for (const auto& [e, c] : cases) {
        const std::size_t n = e->length();
        SCOPED_TRACE(n);
        std::vector<T> first = {T(1)};
        for (double v : c) first.push_back(T(v));
        expect_bits(run(*e, impulse<T>(n, 0)), first);

        // The middle input enters the even outputs only, with weight +-1.
        const auto mid = run(*e, impulse<T>(n, n / 2));
        for (std::size_t k = 0; k < n; ++k) {
            const double want = k % 2 == 1 ? 0.0 : (k % 4 == 0 ? 1.0 : -1.0);
            EXPECT_EQ(mid[k], T(want)) << "k=" << k;
        }
        if (n == 9) continue;  // the length-9 grouping pins only the two cases above

        std::vector<T> last(n);
        // Negating the odd outputs of the first-impulse result gives the last-impulse result. For
        // n = 3 this is {1, -c1, 0.5}.
        for (std::size_t k = 0; k < n; ++k) last[k] = k % 2 == 0 ? first[k] : -first[k];
        expect_bits(run(*e, impulse<T>(n, n - 1)), last);

        // One mirrored pair from test::mirrored must give exact zeros at odd outputs, and the
        // other at even outputs.
        const auto [sym, anti] = test::mirrored(random_signal<T>(n, 4));
        const auto ys = run(*e, sym);
        const auto ya = run(*e, anti);
        for (std::size_t k = 1; k < n; k += 2) EXPECT_TRUE(same_bits(ys[k], T(0))) << "odd k=" << k;
        for (std::size_t k = 0; k < n; k += 2) EXPECT_TRUE(same_bits(ya[k], T(0))) << "even k=" << k;
    }
}

TYPED_TEST(Dct2Butterflies, PowerOfTwoLengthsPinnedValues) {
    using T = TypeParam;
    const T r = T(0.7071067811865476);
    const auto k = test::dct2_butterfly8_constants<T>();
    const Dct2Butterfly8<T> b8(k);
    const auto y8 = run(b8, impulse<T>(8, 0));
    // Outputs 3 and 5 are r * k[2] and r * k[3], each rounded on its own, then summed or
    // subtracted in T. The kernel must keep that grouping to match bit for bit.
    expect_bits(y8, {T(1), k[2], k[0], T(r * k[2] + r * k[3]), r, T(r * k[2] - r * k[3]), k[1], k[3]});

    const auto kk = test::dct2_butterfly16_constants<T>();
    const Dct2Butterfly16<T> b16(kk);
    const auto y16 = run(b16, impulse<T>(16, 0));
    // Only these outputs of the length-16 impulse are pinned to single constants. The rest are
    // checked against the cosine within a few units in the last place.
    const std::pair<int, T> pinned[] = {{0, T(1)}, {1, kk[8]}, {2, kk[2]},  {4, kk[0]},
                                        {8, r},    {12, kk[1]}, {14, kk[3]}, {15, kk[9]}};
    for (auto [i, v] : pinned) EXPECT_TRUE(same_bits(y16[i], v)) << "k=" << i;
    // About one unit in the last place near 1 for each precision. The check allows four.
    const double ulp = std::is_same_v<T, float> ? 6e-8 : 1.2e-16;
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(double(y16[i]), std::cos(std::numbers::pi * i / 32), 4 * ulp) << "k=" << i;

    const std::vector<Exec<T>> execs = {std::make_shared<Dct2Butterfly8<T>>(k),
                                        std::make_shared<Dct2Butterfly16<T>>(kk)};
    for (const auto& e : execs) {
        const std::size_t n = e->length();
        SCOPED_TRACE(n);
        // All ones must give exactly n at output 0 and exact zeros elsewhere.
        std::vector<T> ones(n, T(1));
        std::vector<T> want(n, T(0));
        want[0] = T(n);
        expect_bits(run(*e, ones), want);
        auto anti = random_signal<T>(n, 6);
        // The second half is the negated mirror of the first, so every even output must be an
        // exact zero.
        for (std::size_t i = 0; i < n / 2; ++i) anti[n - 1 - i] = -anti[i];
        const auto ya = run(*e, anti);
        for (std::size_t j = 0; j < n; j += 2) EXPECT_TRUE(same_bits(ya[j], T(0))) << "even k=" << j;
    }
}

TYPED_TEST(Dct2Butterflies, EvenCompositeLengthsExactZeros) {
    using T = TypeParam;
    const auto c8 = tw<T>(T(1) / T(8));
    const std::vector<Exec<T>> execs = {std::make_shared<Dct2Butterfly6<T>>(cos6<T>()),
                                        std::make_shared<Dct2Butterfly12<T>>(c8.re, c8.im, cos6<T>()),
                                        std::make_shared<Dct2Butterfly18<T>>()};
    for (const auto& e : execs) {
        const std::size_t n = e->length();
        SCOPED_TRACE(n);
        const auto ones = run(*e, std::vector<T>(n, T(1)));
        EXPECT_EQ(ones[0], T(n));
        // 6 and 12 cancel equal inputs exactly; 18 does not (its length-9
        // constants are not exact cosines).
        for (T c : {T(1), T(-2.5), T(0.1)}) {
            // Length 18 skips the constant-input loop, as the comment above explains.
            if (n == 18) break;
            const auto y = run(*e, std::vector<T>(n, c));
            for (std::size_t k = 1; k < n; ++k) EXPECT_EQ(y[k], T(0)) << "constant " << c << " k=" << k;
        }
        // Length 12 stops after the ones check. Only 6 and 18 are held to exact zeros for the
        // mirrored inputs.
        if (n == 12) continue;
        const auto [sym, anti] = test::mirrored(random_signal<T>(n, 8));
        const auto ys = run(*e, sym);
        const auto ya = run(*e, anti);
        for (std::size_t k = 1; k < n; k += 2) EXPECT_EQ(ys[k], T(0)) << "odd k=" << k;
        for (std::size_t k = 0; k < n; k += 2) EXPECT_EQ(ya[k], T(0)) << "even k=" << k;
    }
}

// The length-18 butterfly runs the length-9 kernel on the folded sums, so its
// even outputs are bit for bit the length-9 transform of those sums.
TYPED_TEST(Dct2Butterflies, EighteenEvenOutputsAreTheNineOfFoldedSums) {
    using T = TypeParam;
    const auto x = random_signal<T>(18, 9);
    std::vector<T> u(9);
    // u[n] = x[n] + x[17 - n], for example u[0] = x0 + x17. Summed in T, these are the folded sums
    // the length-18 kernel feeds to its length-9 part.
    for (int n = 0; n < 9; ++n) u[n] = x[n] + x[17 - n];
    const auto y9 = run(Dct2Butterfly9<T>(), u);
    const auto y18 = run(Dct2Butterfly18<T>(), x);
    // Each even output 2k of length 18 must equal output k of length 9, bit for bit.
    for (int k = 0; k < 9; ++k) EXPECT_TRUE(same_bits(y18[2 * k], y9[k])) << "k=" << k;
}

}  // namespace
}  // namespace kelto
