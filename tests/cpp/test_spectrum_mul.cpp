// The spectrum multipliers: the four operations against the exact formulas,
// which elements they write, their internal stops, and the vectorised 32-bit
// variant against the portable one.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "avx/mul_f32.h"
#include "cpu_features.h"
#include "panic.h"
#include "reference.h"
#include "spectrum_mul.h"

namespace kelto {
namespace {

using test::random_complex;
using test::Ld;

// Half the spacing of T at 1: 2^-24 for float and 2^-53 for every other type. This is the largest
// relative error of one round-to-nearest, and near_two_term builds its tolerance from it.
template <class T>
constexpr Ld unit_roundoff() {
    return std::is_same_v<T, float> ? 0x1p-24L : 0x1p-53L;
}

// |got - (a*b + c*d)| within a few roundings of the two products' size.
template <class T>
::testing::AssertionResult near_two_term(T got, Ld a, Ld b, Ld c, Ld d, Ld scale = 1) {
    // The exact value is formed in long double, and scale multiplies both products. The preprocess
    // formulas pass 0.5 because they halve the sum.
    const Ld exact = scale * (a * b + c * d);
    // Each product rounds once and the sum rounds once, so 2.5 units of the summed magnitudes
    // leaves a margin. Example for float with a*b = 0.5 and c*d = 0.25: 2.5 * 2^-24 * 0.75 ≈
    // 1.1e-7.
    const Ld bound = 2.5L * unit_roundoff<T>() * scale * (std::fabs(a * b) + std::fabs(c * d));
    // Outputs are prefilled with NaN, so a NaN here means the multiplier never wrote that element.
    // That gets its own message instead of a failed distance check.
    if (std::isnan(static_cast<double>(got))) return ::testing::AssertionFailure() << "not written";
    if (std::fabs(static_cast<Ld>(got) - exact) <= bound) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got " << static_cast<double>(got) << ", exact "
                                         << static_cast<double>(exact);
}

// Quiet NaN is the marker the tests put in output slots to detect elements that were left
// unwritten.
template <class T>
T nan() {
    return std::numeric_limits<T>::quiet_NaN();
}

// The multipliers under test for one precision: the portable one always, the
// vectorised 32-bit one where the processor has it.
template <class T>
std::vector<std::pair<std::string, SpectrumMultiplierHandle<T>>> multipliers() {
    // The portable multiplier is listed first. The vectorised one is added only for float and only
    // when cpu_has_avx2_fma reports true, so the double runs test the portable one alone. The
    // string names the variant in failure messages.
    std::vector<std::pair<std::string, SpectrumMultiplierHandle<T>>> m{{"scalar", make_scalar_spectrum_multiplier<T>()}};
    if constexpr (std::is_same_v<T, float>)
        if (cpu_has_avx2_fma()) m.emplace_back("avx", make_avx_spectrum_multiplier_f32());
    return m;
}

// Empty fixture, so each TYPED_TEST below runs once for float and once for double.
template <class T>
class SpectrumMulTest : public ::testing::Test {};
using Precisions = ::testing::Types<float, double>;
TYPED_TEST_SUITE(SpectrumMulTest, Precisions);

TYPED_TEST(SpectrumMulTest, Dct2PostprocessPairsAndMiddle) {
    using T = TypeParam;
    for (const auto& [name, mul] : multipliers<T>()) {
        // Odd and even lengths, the degenerate 1 and 2, and sizes on both sides of powers of two.
        for (std::size_t n : {1u, 2u, 3u, 8u, 9u, 16u, 17u, 18u, 33u, 34u, 100u, 101u}) {
            // The spectrum has h + 1 entries and the twiddles have n. Example: n = 9 gives h = 4,
            // five spectrum values and nine twiddles.
            const std::size_t h = n / 2;
            const auto f = random_complex<T>(h + 1, static_cast<unsigned>(n));
            const auto t = random_complex<T>(n, static_cast<unsigned>(n) + 100);
            std::vector<T> out(n, nan<T>());
            mul->dct2_postprocess(f, t, out);
            // Single products are exact to the bit.
            EXPECT_EQ(out[0], t[0].re * f[0].re) << name << " n=" << n;
            // The middle element exists only for even n. For n = 8 the pair loop covers 1..3 and
            // 5..7, leaving out[4]. For n = 9 it covers 1..4 and 5..8.
            if (n % 2 == 0) EXPECT_EQ(out[h], t[h].re * f[h].re) << name << " middle, n=" << n;
            // Each k fills two outputs from the same f[k]. out[k] is the real part of t[k]·f[k],
            // and out[n-k] is the real part of conj(f[k])·t[n-k]. The negation is done in long
            // double.
            for (std::size_t k = 1; k < (n + 1) / 2; ++k) {
                EXPECT_TRUE(near_two_term(out[k], t[k].re, f[k].re, -static_cast<Ld>(t[k].im), f[k].im))
                    << name << " n=" << n << " k=" << k;
                EXPECT_TRUE(near_two_term(out[n - k], f[k].re, t[n - k].re, f[k].im, t[n - k].im))
                    << name << " n=" << n << " n-k=" << n - k;
            }
        }
    }
}

TYPED_TEST(SpectrumMulTest, Dct2PostprocessStopsOnShortTables) {
    using T = TypeParam;
    for (const auto& [name, mul] : multipliers<T>()) {
        // Not prefilled: these cases only check whether a Panic is thrown and with which word, not
        // what gets written.
        std::vector<T> out(8);
        const auto t8 = random_complex<T>(8, 1), t7 = random_complex<T>(7, 1);
        const auto f5 = random_complex<T>(5, 2), f3 = random_complex<T>(3, 2);
        struct Case {
            std::span<const Complex<T>> f, t;
            const char* word;
        };
        // The twiddle check comes first, then the empty and the short spectrum.
        const Case cases[] = {{{}, t7, "twiddle"}, {{}, t8, "empty"}, {f3, t8, "half"}};
        for (const auto& c : cases) {
            try {
                mul->dct2_postprocess(c.f, c.t, out);
                // Reaching this line means the call returned without a Panic.
                ADD_FAILURE() << name << ": no stop for " << c.word;
            } catch (const Panic& p) {
                // The panic text must contain the case's word, which tells the three checks apart;
                // the full message is printed on mismatch.
                EXPECT_NE(std::string(p.what()).find(c.word), std::string::npos) << name << ": " << p.what();
            }
        }
        // Five spectrum values and eight twiddles are exactly n/2 + 1 and n for eight outputs, so
        // the minimum sizes are accepted.
        EXPECT_NO_THROW(mul->dct2_postprocess(f5, t8, out));
    }
}

TYPED_TEST(SpectrumMulTest, Dst2PostprocessWritesFromTheEnd) {
    using T = TypeParam;
    for (const auto& [name, mul] : multipliers<T>()) {
        // m = 0 checks that an empty first input writes nothing at all.
        for (std::size_t m : {0u, 1u, 7u, 8u, 9u, 20u}) {
            // b has two more entries than a; the tail of b must be ignored.
            const auto a = random_complex<T>(m, 3), b = random_complex<T>(m + 2, 4);
            std::vector<T> out(m + 5, nan<T>());
            mul->dst2_postprocess(a, b, out);
            const std::size_t n = out.size();
            // The output is m + 5 long and only its last m slots are written, so the first five
            // stay NaN.
            for (std::size_t i = 0; i < n - m; ++i) EXPECT_TRUE(std::isnan(out[i])) << name << " m=" << m << " i=" << i;
            // out[n-1-k] is the real part of a[k]·b[k], written backwards from the end.
            for (std::size_t k = 0; k < m; ++k)
                EXPECT_TRUE(near_two_term(out[n - 1 - k], a[k].re, b[k].re, -static_cast<Ld>(a[k].im), b[k].im))
                    << name << " m=" << m << " k=" << k;
        }
        // Output shorter than the inputs: only the output's length.
        const auto a = random_complex<T>(12, 5);
        std::vector<T> out(10, nan<T>());
        // Both inputs have 12 entries but the output has 10, so only k = 0..9 are written and
        // a[10], a[11] are ignored. Passing a twice gives re² − im².
        mul->dst2_postprocess(a, a, out);
        for (std::size_t k = 0; k < out.size(); ++k)
            EXPECT_TRUE(near_two_term(out[9 - k], a[k].re, a[k].re, -static_cast<Ld>(a[k].im), a[k].im)) << name;
        std::vector<T> none;
        // All-empty arguments pass without a Panic, unlike the empty cases of the other three
        // operations.
        EXPECT_NO_THROW(mul->dst2_postprocess({}, {}, none));
    }
}

TYPED_TEST(SpectrumMulTest, Dct3AndDst3PreprocessFormulas) {
    using T = TypeParam;
    for (const auto& [name, mul] : multipliers<T>()) {
        for (std::size_t n : {1u, 2u, 8u, 9u, 10u, 17u, 31u, 64u}) {
            const auto x = test::random_signal<T>(n, 6);
            const auto t = random_complex<T>(n, 7);
            // s3 is a copy of the NaN-filled c3, so both outputs start with every slot unwritten.
            std::vector<Complex<T>> c3(n, {nan<T>(), nan<T>()}), s3 = c3;
            mul->dct3_preprocess(x, t, c3);
            mul->dst3_preprocess(x, t, s3);
            // Index 0 has no twiddle: it is x[0]/2 for dct3 and x[n-1]/2 for dst3, with a zero
            // imaginary part.
            EXPECT_EQ(c3[0].re, x[0] / 2) << name;
            EXPECT_EQ(c3[0].im, T(0)) << name;
            EXPECT_EQ(s3[0].re, x[n - 1] / 2) << name;
            EXPECT_EQ(s3[0].im, T(0)) << name;
            for (std::size_t k = 1; k < n; ++k) {
                // 1/2 (x[k] + i x[n-k]) t[k]  and  1/2 (x[n-1-k] + i x[k-1]) t[k]
                EXPECT_TRUE(near_two_term(c3[k].re, x[k], t[k].re, -static_cast<Ld>(x[n - k]), t[k].im, 0.5L)) << name;
                EXPECT_TRUE(near_two_term(c3[k].im, x[k], t[k].im, x[n - k], t[k].re, 0.5L)) << name;
                EXPECT_TRUE(near_two_term(s3[k].re, x[n - 1 - k], t[k].re, -static_cast<Ld>(x[k - 1]), t[k].im, 0.5L))
                    << name << " n=" << n << " k=" << k;
                EXPECT_TRUE(near_two_term(s3[k].im, x[n - 1 - k], t[k].im, x[k - 1], t[k].re, 0.5L)) << name;
            }
        }
    }
}

// Empty input or empty output must panic in every variant. Empty twiddles are not in this list
// because the portable multiplier accepts them (see below).
TYPED_TEST(SpectrumMulTest, PreprocessStopsOnEmptyArrays) {
    using T = TypeParam;
    for (const auto& [name, mul] : multipliers<T>()) {
        const std::vector<T> x(4, T(1));
        const auto t = random_complex<T>(4, 1);
        std::vector<Complex<T>> out(4), none;
        EXPECT_THROW(mul->dct3_preprocess({}, t, out), Panic) << name;
        EXPECT_THROW(mul->dct3_preprocess(x, t, none), Panic) << name;
        EXPECT_THROW(mul->dst3_preprocess({}, t, out), Panic) << name;
        EXPECT_THROW(mul->dst3_preprocess(x, t, none), Panic) << name;
    }
}

TYPED_TEST(SpectrumMulTest, PortablePreprocessLimitsWorkToTheShortestArray) {
    using T = TypeParam;
    auto mul = make_scalar_spectrum_multiplier<T>();
    const auto x = test::random_signal<T>(10, 8);
    const auto t = random_complex<T>(6, 9);
    std::vector<Complex<T>> c3(10, {nan<T>(), nan<T>()}), s3 = c3;
    // Input and output are 10 long but the twiddles only 6, so the portable multiplier writes k =
    // 0..5 and leaves 6..9 as NaN.
    mul->dct3_preprocess(x, t, c3);
    mul->dst3_preprocess(x, t, s3);
    for (std::size_t k = 0; k < 10; ++k) {
        EXPECT_EQ(std::isnan(c3[k].re), k >= 6) << k;
        EXPECT_EQ(std::isnan(s3[k].re), k >= 6) << k;
    }
    // Longer tables than the input: the input's length bounds the reads.
    const auto x3 = test::random_signal<T>(3, 8);
    std::vector<Complex<T>> long_out(6, {nan<T>(), nan<T>()});
    // Three inputs with six twiddles and six outputs: only k = 0..2 are written, since dst3 at k
    // reads x[n-1-k] and x[k-1].
    mul->dst3_preprocess(x3, t, long_out);
    for (std::size_t k = 0; k < 6; ++k) EXPECT_EQ(std::isnan(long_out[k].re), k >= 3) << k;
    // Empty twiddles: only the first value.
    std::vector<Complex<T>> only_first(10, {nan<T>(), nan<T>()});
    // Index 0 needs no twiddle, so it is still written, and nothing past it is.
    mul->dct3_preprocess(x, {}, only_first);
    EXPECT_EQ(only_first[0].re, x[0] / 2);
    EXPECT_TRUE(std::isnan(only_first[1].re));
}

TEST(SpectrumMulAvx, AgreesWithPortableToTheLastBits) {
    if (!cpu_has_avx2_fma()) GTEST_SKIP() << "no AVX2/FMA";
    auto avx = make_avx_spectrum_multiplier_f32();
    auto scalar = make_scalar_spectrum_multiplier<float>();
    // Difference in units of 2^-23 at a fixed magnitude scale, not at the value's own exponent.
    // The 1e-30 floor avoids dividing by zero. Example: a difference of 1.19e-7 at scale 1 is one
    // unit.
    auto ulps = [](float a, float b, float scale) {
        return std::fabs(static_cast<double>(a) - b) / (std::ldexp(1.0, -23) * std::max(scale, 1e-30f));
    };
    // Every length from 1 to 70, so no remainder pattern of the vectorised loops is skipped.
    for (std::size_t n = 1; n <= 70; ++n) {
        const auto f = random_complex<float>(n / 2 + 1, 1), t = random_complex<float>(n, 2);
        const auto x = test::random_signal<float>(n, 3);
        std::vector<float> o1(n, nan<float>()), o2 = o1;
        avx->dct2_postprocess(f, t, o1);
        scalar->dct2_postprocess(f, t, o2);
        std::vector<float> d1(n, nan<float>()), d2 = d1;
        // Passing t as both inputs gives n products for an n-long output.
        avx->dst2_postprocess(t, t, d1);
        scalar->dst2_postprocess(t, t, d2);
        // Default-constructed to zero rather than NaN, because only agreement between the two
        // variants is checked here.
        std::vector<Complex<float>> c1(n), c2(n), s1(n), s2(n);
        avx->dct3_preprocess(x, t, c1);
        scalar->dct3_preprocess(x, t, c2);
        avx->dst3_preprocess(x, t, s1);
        scalar->dst3_preprocess(x, t, s2);
        // Inputs are below 1 in magnitude, so one unit at 1 bounds the products.
        for (std::size_t k = 0; k < n; ++k) {
            EXPECT_LE(ulps(o1[k], o2[k], 1.0f), 2.0) << "dct2 n=" << n << " k=" << k;
            EXPECT_LE(ulps(d1[k], d2[k], 1.0f), 2.0) << "dst2 n=" << n << " k=" << k;
            // Preprocess results are halved products, so their unit is taken at 0.5.
            EXPECT_LE(ulps(c1[k].re, c2[k].re, 0.5f), 2.0) << "dct3 n=" << n << " k=" << k;
            EXPECT_LE(ulps(c1[k].im, c2[k].im, 0.5f), 2.0) << "dct3 n=" << n << " k=" << k;
            EXPECT_LE(ulps(s1[k].re, s2[k].re, 0.5f), 2.0) << "dst3 n=" << n << " k=" << k;
            EXPECT_LE(ulps(s1[k].im, s2[k].im, 0.5f), 2.0) << "dst3 n=" << n << " k=" << k;
        }
    }
    // The vectorised preprocessing needs full-length twiddles and output.
    const auto x = test::random_signal<float>(8, 1);
    const auto t7 = random_complex<float>(7, 1);
    std::vector<Complex<float>> out(8);
    // The portable variant accepts both of these, writing only the first value or stopping at the
    // shortest array, but the vectorised one panics.
    EXPECT_THROW(avx->dct3_preprocess(x, {}, out), Panic);
    EXPECT_THROW(avx->dct3_preprocess(x, t7, out), Panic);
}

TEST(SpectrumMulChoice, OneSharedMultiplierFor32BitANewOneFor64Bit) {
    // The 32-bit factory returns the same object on each call, while the 64-bit one makes a new
    // object each time.
    EXPECT_EQ(make_spectrum_multiplier<float>().get(), make_spectrum_multiplier<float>().get());
    EXPECT_NE(make_spectrum_multiplier<double>().get(), make_spectrum_multiplier<double>().get());
}

}  // namespace
}  // namespace kelto
