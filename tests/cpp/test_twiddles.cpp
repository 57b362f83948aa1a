// Twiddle factors: values against long double, the precision in which each
// routine forms its angle, signed zeros, and the layout of the fixed tables.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <span>
#include <vector>

#include "reference.h"
#include "trig.h"
#include "twiddles.h"

namespace kelto {
namespace {

using test::Ld;

// The tolerance grows with |t| because the angle may be rounded in T. Example for float at t = 10:
// 4 · 1.19e-7 · 10 ≈ 4.8e-6.
template <class T>
void expect_near_angle(Complex<T> got, Ld t, const char* what) {
    // The angle itself may carry a rounding of the sample precision.
    const Ld tol = 4 * static_cast<Ld>(std::numeric_limits<T>::epsilon()) * std::max<Ld>(1, std::fabs(t));
    EXPECT_NEAR(got.re, std::cos(test::kPi * t), tol) << what << " t=" << static_cast<double>(t);
    EXPECT_NEAR(got.im, std::sin(test::kPi * t), tol) << what << " t=" << static_cast<double>(t);
}

template <class T>
void check_values() {
    for (std::uint64_t n : {1u, 3u, 8u, 27u, 100u, 4096u}) {
        for (std::uint64_t k : {0u, 1u, 2u, 5u, 17u}) {
            // The DCT twiddle's angle is (k + 1/2)/(2n) half-turns and the FFT twiddle's is −2k/n.
            const Ld x = static_cast<Ld>(k) + 0.5L;
            expect_near_angle(make_dct_twiddle<T>(n, static_cast<T>(x)), x / (2 * static_cast<Ld>(n)), "dct");
            expect_near_angle(make_fft_twiddle<T>(k, n), -2 * static_cast<Ld>(k) / static_cast<Ld>(n), "fft");
        }
    }
    struct Idx {
        std::uint64_t p, j, c, d;
    };
    // Example {9,3,2,18}: the dct3 angle is (9−6−1)·2/36 = 1/9, and the dct4 angle is
    // (4−3)·2.5/18.
    for (const Idx& i : {Idx{5, 0, 1, 5}, Idx{9, 3, 2, 18}, Idx{64, 10, 7, 64}, Idx{7, 3, 4, 21}}) {
        const Ld p = i.p, j = i.j, c = i.c, d = i.d;
        expect_near_angle(make_dct3_twiddle<T>(i.p, i.j, i.c, i.d), (p - 2 * j - 1) * c / (2 * d), "dct3");
        expect_near_angle(make_dct4_twiddle<T>(i.p, i.j, i.c, i.d), ((p - 1) / 2 - j) * (c + 0.5L) / d, "dct4");
    }
    for (Ld x : {0.125L, 0.0625L, 1.0L / 3, 7.0L / 32}) {
        expect_near_angle(tw<T>(static_cast<T>(x)), x, "tw");
    }
}

TEST(Twiddles, ValuesDouble) { check_values<double>(); }
TEST(Twiddles, ValuesFloat) { check_values<float>(); }

// Angle zero comes out as -0 (k * -2.0 = -0), whose sine keeps its sign; k is
// not reduced modulo n.
TEST(Twiddles, FftTwiddleZeroAndUnreducedAngle) {
    const Complex<double> d = make_fft_twiddle<double>(0, 12);
    EXPECT_EQ(d.re, 1.0);
    EXPECT_EQ(d.im, 0.0);
    // EXPECT_EQ cannot tell −0 from +0, so the sign of the zero sine is checked directly.
    EXPECT_TRUE(std::signbit(d.im));
    const Complex<float> f = make_fft_twiddle<float>(0, 12);
    EXPECT_EQ(f.re, 1.0f);
    EXPECT_TRUE(std::signbit(f.im));

    // k = n + m uses the angle -2 - 2m/n as rounded, not -2m/n.
    bool some_differ = false;
    for (std::uint64_t n = 3; n < 200; ++n) {
        const Complex<double> full = make_fft_twiddle<double>(n + 1, n);
        // The expected value comes from the unreduced angle −2(n+1)/n rounded in double, and must
        // match bit for bit.
        const SinCos<double> want = sincospi(-2.0 * static_cast<double>(n + 1) / static_cast<double>(n));
        EXPECT_EQ(full.re, want.cos) << n;
        EXPECT_EQ(full.im, want.sin) << n;
        const Complex<double> reduced = make_fft_twiddle<double>(1, n);
        // If no n gave different bits, this test would not show that k is left unreduced.
        some_differ |= !(full == reduced);
    }
    EXPECT_TRUE(some_differ);
}

// 32-bit forms: fft and dct3 angles in 64-bit (dct3 also its sine and cosine),
// dct divides in 32-bit after narrowing 2n, dct4 works in 32-bit throughout.
TEST(Twiddles, FloatFormsUseTheirPrecision) {
    bool dct_differs = false, fft_differs = false, dct3_differs = false, dct4_differs = false;
    // Small lengths, and lengths past 2^23 where 2n and k are not exact in 32-bit.
    std::vector<std::uint64_t> lengths;
    for (std::uint64_t n = 1; n < 120; ++n) lengths.push_back(n);
    // Above 2^24, float spacing is 2, so odd n and 2n are not exact in 32 bits.
    for (std::uint64_t n = (1u << 24) + 1; n < (1u << 24) + 400; n += 7) lengths.push_back(n);
    for (std::uint64_t n : lengths) {
        // The step 1 + n/16 gives about 32 values of k per length and reaches past 2n.
        for (std::uint64_t k = 0; k < 2 * n + 3; k += 1 + n / 16) {
            const float x = static_cast<float>(k) + 0.5f;
            const Complex<float> dct = make_dct_twiddle<float>(n, x);
            // Expected DCT form: the 32-bit x divided by 2n narrowed to float.
            const SinCos<float> dct_want = sincospi(x / static_cast<float>(2 * n));
            EXPECT_EQ(dct, (Complex<float>{dct_want.cos, dct_want.sin})) << n << " " << k;
            const SinCos<float> dct_via64 = sincospi(static_cast<float>(x / (2.0 * static_cast<double>(n))));
            dct_differs |= dct_via64.cos != dct_want.cos || dct_via64.sin != dct_want.sin;

            const Complex<float> fft = make_fft_twiddle<float>(k, n);
            const SinCos<float> fft_want =
                sincospi(static_cast<float>(static_cast<double>(k) * -2.0 / static_cast<double>(n)));
            EXPECT_EQ(fft, (Complex<float>{fft_want.cos, fft_want.sin})) << n << " " << k;
            const SinCos<float> fft_f32 = sincospi(static_cast<float>(k) * -2.0f / static_cast<float>(n));
            fft_differs |= fft_f32.cos != fft_want.cos || fft_f32.sin != fft_want.sin;

            // This makes p − 2k − 1 = n, which is never negative.
            const std::uint64_t p = 2 * k + 1 + n;  // keeps 2j + 1 below p
            const Complex<double> d3 = make_dct3_twiddle<double>(p, k, n + 1, n + 2);
            const Complex<float> f3 = make_dct3_twiddle<float>(p, k, n + 1, n + 2);
            // The 32-bit dct3 twiddle must equal the 64-bit one rounded to float.
            EXPECT_EQ(f3, (Complex<float>{static_cast<float>(d3.re), static_cast<float>(d3.im)})) << n << " " << k;
            const float t3 = static_cast<float>(p - 2 * k - 1) * static_cast<float>(n + 1) /
                             (2.0f * static_cast<float>(n + 2));
            const SinCos<float> f3_f32 = sincospi(t3);
            dct3_differs |= f3_f32.cos != f3.re || f3_f32.sin != f3.im;

            const Complex<float> f4 = make_dct4_twiddle<float>(p, k, n, n + 5);
            // The dct4 angle is computed entirely in float: ((p−1)/2 − k)(n + 1/2)/(n + 5).
            const float a = static_cast<float>(p - 1) * 0.5f - static_cast<float>(k);
            const SinCos<float> f4_want = sincospi((static_cast<float>(n) + 0.5f) * a / static_cast<float>(n + 5));
            EXPECT_EQ(f4, (Complex<float>{f4_want.cos, f4_want.sin})) << n << " " << k;
            const Complex<double> d4 = make_dct4_twiddle<double>(p, k, n, n + 5);
            dct4_differs |= static_cast<float>(d4.re) != f4.re || static_cast<float>(d4.im) != f4.im;
        }
    }
    // The grid is wide enough for each precision choice to matter somewhere.
    EXPECT_TRUE(dct_differs);
    EXPECT_TRUE(fft_differs);
    EXPECT_TRUE(dct3_differs);
    EXPECT_TRUE(dct4_differs);
}

TEST(Twiddles, Dct4TwiddleOfNegativeHalfIndex) {
    // (p - 1)/2 - j is negative for j past the middle.
    expect_near_angle(make_dct4_twiddle<double>(4, 3, 0, 4), (1.5L - 3) * 0.5L / 4, "dct4");
    expect_near_angle(make_dct4_twiddle<float>(4, 3, 0, 4), (1.5L - 3) * 0.5L / 4, "dct4");
}

TEST(Twiddles, TwTakesNegatedSineOfNegativeArgument) {
    for (float x : {0.125f, 0.3f, 1.0f / 26.0f}) {
        const SinCos<float> sc = sincospi(-x);
        // tw(x) equals the cosine and negated sine of sincospi(−x), bit for bit.
        EXPECT_EQ(tw(x), (Complex<float>{sc.cos, -sc.sin}));
    }
    for (double x : {0.125, 0.3, 1.0 / 26.0}) {
        const SinCos<double> sc = sincospi(-x);
        EXPECT_EQ(tw(x), (Complex<double>{sc.cos, -sc.sin}));
    }
}

TEST(Twiddles, Table16And32Layout) {
    std::array<Complex<float>, 8> t16{};
    make_twiddles16(t16);
    const Complex<float> eighth = tw(0.125f);
    // Slots 0 and 3 both hold tw(1/8); the others follow args16.
    EXPECT_EQ(t16[0], eighth);
    EXPECT_EQ(t16[3], eighth);
    const float args16[8] = {1 / 8.f, 1 / 16.f, 3 / 16.f, 1 / 8.f, 1 / 32.f, 3 / 32.f, 5 / 32.f, 7 / 32.f};
    for (int i = 0; i < 8; ++i) EXPECT_EQ(t16[i], tw(args16[i])) << i;

    std::array<Complex<float>, 19> t32f{};
    make_twiddles32<float>(t32f);
    std::array<Complex<double>, 19> t32d{};
    make_twiddles32<double>(t32d);
    // The 32-entry table's first eight slots repeat the 16-entry layout in both precisions.
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(t32f[i], t16[i]) << i;
        EXPECT_EQ(t32d[i], tw(static_cast<double>(args16[i]))) << i;
    }
    for (int m = 0; m < 8; ++m) {
        // Slots 8..15 hold odd multiples of 1/64. Example: m = 3 gives 7/64.
        EXPECT_EQ(t32f[8 + m], tw(static_cast<float>(2 * m + 1) / 64.0f)) << m;
        EXPECT_EQ(t32d[8 + m], tw(static_cast<double>(2 * m + 1) / 64.0)) << m;
        expect_near_angle(t32d[8 + m], (2 * m + 1) / 64.0L, "t32");
    }
    // The last three slots, 16..18, repeat 1/8, 1/16 and 3/16.
    EXPECT_EQ(t32f[16], eighth);
    EXPECT_EQ(t32f[3], eighth);
    EXPECT_EQ(t32f[17], tw(1 / 16.f));
    EXPECT_EQ(t32f[18], tw(3 / 16.f));
    EXPECT_EQ(t32d[16], tw(0.125));
    EXPECT_EQ(t32d[17], tw(1 / 16.0));
    EXPECT_EQ(t32d[18], tw(3 / 16.0));
}

TEST(Twiddles, Table13) {
    std::array<Complex<float>, 6> t{};
    make_twiddles13(t);
    for (int k = 1; k <= 6; ++k) {
        // Slot k−1 holds tw(k/26) for k = 1..6.
        EXPECT_EQ(t[k - 1], tw(static_cast<float>(k) / 26.0f)) << k;
        expect_near_angle(t[k - 1], k / 26.0L, "t13");
    }
}

template <class T>
void check_table27() {
    std::array<Complex<T>, 18> t{};
    make_twiddles27<T>(t);
    // √3 rounded to T; the table scales its sines by it.
    const T s3 = std::is_same_v<T, float> ? T(1.7320508f) : T(1.7320508075688772);
    for (int i = 0; i < 9; ++i) {
        // Odd k from 1 to 17. Even slots hold cos(πk/54) + i√3·sin(πk/54). Odd slots hold the
        // doubled angle k/27 with the sine scaled by −√3.
        const int k = 2 * i + 1;
        const SinCos<T> a = sincospi(static_cast<T>(k) / T(54));
        const SinCos<T> b = sincospi(static_cast<T>(2 * k) / T(54));
        EXPECT_EQ(t[2 * i], (Complex<T>{a.cos, a.sin * s3})) << k;
        EXPECT_EQ(t[2 * i + 1], (Complex<T>{b.cos, b.sin * -s3})) << k;
        // An absolute tolerance of 8 eps, since the entries stay within √3 in magnitude.
        const Ld tol = 8 * static_cast<Ld>(std::numeric_limits<T>::epsilon());
        EXPECT_NEAR(t[2 * i].im, std::sqrt(3.0L) * std::sin(test::kPi * k / 54), tol) << k;
        EXPECT_NEAR(t[2 * i + 1].im, -std::sqrt(3.0L) * std::sin(test::kPi * k / 27), tol) << k;
        EXPECT_NEAR(t[2 * i + 1].re, std::cos(test::kPi * k / 27), tol) << k;
    }
}

TEST(Twiddles, Table27Double) { check_table27<double>(); }
TEST(Twiddles, Table27Float) { check_table27<float>(); }

}  // namespace
}  // namespace kelto
