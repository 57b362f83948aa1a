// sin/cos/tan of pi*x against a long-double reference, in both precisions and
// both builds: ulp error, exact values at multiples of 1/2, signed zeros,
// symmetry and non-finite inputs.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

#include "cpu_features.h"
#include "trig.h"

namespace kelto {
namespace {

using Ld = long double;
// π to long double precision, used to scale the reduced argument in the reference.
const Ld kPiL = 3.141592653589793238462643383279502884L;

// sin, cos, tan of pi*x with x reduced exactly (x - round(2x)/2 is exact in
// long double too, and so is 2x).
struct RefTrig {
    Ld sin;
    Ld cos;
    Ld tan;
};

// k is the nearest integer to 2x, so r = x − k/2 lies in [−1/4, 1/4] and q = k mod 4 picks the
// quadrant. Example x = 0.8: k = 2, r = −0.2, q = 2, giving sin = −sin(−0.2π) = sin(0.2π).
RefTrig reference(Ld x) {
    Ld k = std::rint(2 * x);
    if (std::fabs(x) >= 0x1p62L) k = 0;  // every such value is even
    const Ld r = (std::fabs(x) >= 0x1p62L) ? 0.0L : x - k / 2;
    // fmod keeps the sign of k, and &3 folds negatives in two's complement. Example: k = −1 gives
    // −1 & 3 = 3.
    const long long q = static_cast<long long>(std::fmod(k, 4.0L)) & 3;
    const Ld s = std::sin(kPiL * r);
    const Ld c = std::cos(kPiL * r);
    switch (q) {
        case 0: return {s, c, s / c};
        // Adding a quarter turn maps sin to cos and cos to −sin, so tan becomes −c/s.
        case 1: return {c, -s, -c / s};
        case 2: return {-s, -c, s / c};
        default: return {-c, s, -c / s};
    }
}

template <class T>
Ld ulp_error(T got, Ld want) {
    constexpr int kDigits = std::numeric_limits<T>::digits;
    const Ld mag = std::fabs(want);
    int e = std::ilogb(mag);
    e = std::max(e, std::numeric_limits<T>::min_exponent - 1);
    const Ld ulp = std::ldexp(1.0L, e - (kDigits - 1));
    return std::fabs(static_cast<Ld>(got) - want) / ulp;
}

template <class T>
struct Build {
    const char* name;
    SinCos<T> (*sincos)(T);
    T (*tan)(T);
};

template <class T>
std::vector<Build<T>> builds() {
    // The plain and public variants are always present, and fma is added only when cpu_has_avx_fma
    // reports true. The lambdas call the public routines at the T overload.
    std::vector<Build<T>> out{{"plain", &trig_plain::sincospi, &trig_plain::tanpi},
                              {"public", [](T x) { return sincospi(x); }, [](T x) { return tanpi(x); }}};
    if (cpu_has_avx_fma()) out.push_back({"fma", &trig_fma::sincospi, &trig_fma::tanpi});
    return out;
}

// Arguments covering small, moderate, huge and near-half-integer values.
template <class T>
std::vector<T> sample_points() {
    // A fixed seed keeps the sample set identical from run to run.
    std::mt19937_64 gen(12345);
    std::uniform_real_distribution<double> unit(-2.0, 2.0);
    std::uniform_real_distribution<double> expo(-60.0, 60.0);
    std::vector<T> pts;
    for (int i = 0; i < 40000; ++i) pts.push_back(static_cast<T>(unit(gen)));
    for (int i = 0; i < 40000; ++i) {
        // Magnitudes from 2^-60 to 2^60 with a random sign, times a factor in [0, 2).
        const double m = std::exp2(expo(gen)) * (gen() & 1 ? 1.0 : -1.0);
        pts.push_back(static_cast<T>(m * (1.0 + 0.5 * unit(gen))));
    }
    // Neighbours of quarter-integers, where the quadrant changes.
    for (int k = -40; k <= 40; ++k) {
        // Quarter integers from −10 to 10, each with eight neighbours stepped outward on both
        // sides.
        T v = static_cast<T>(k) / T(4);
        T up = v, down = v;
        for (int s = 0; s < 8; ++s) {
            up = std::nextafter(up, std::numeric_limits<T>::infinity());
            down = std::nextafter(down, -std::numeric_limits<T>::infinity());
            pts.push_back(up);
            pts.push_back(down);
        }
    }
    // Random finite bit patterns.
    using Bits = std::conditional_t<std::is_same_v<T, double>, std::uint64_t, std::uint32_t>;
    for (int i = 0; i < 20000; ++i) {
        // Random bit patterns reach huge arguments, where every value is an integer, and
        // subnormals; NaN and infinity are skipped.
        const T v = std::bit_cast<T>(static_cast<Bits>(gen()));
        if (std::isfinite(v)) pts.push_back(v);
    }
    // Tiny and subnormal values.
    for (T v = std::numeric_limits<T>::denorm_min(); v < T(1e-3); v *= T(3.7)) {
        pts.push_back(v);
        pts.push_back(-v);
    }
    return pts;
}

template <class T>
void check_ulp_errors() {
    const std::vector<T> pts = sample_points<T>();
    for (const Build<T>& b : builds<T>()) {
        Ld max_sin = 0, max_cos = 0, max_tan = 0;
        for (T x : pts) {
            const RefTrig ref = reference(static_cast<Ld>(x));
            const SinCos<T> got = b.sincos(x);
            const T t = b.tan(x);
            const Ld es = ulp_error(got.sin, ref.sin);
            const Ld ec = ulp_error(got.cos, ref.cos);
            // Infinite only at half-integers (exact signs are checked below).
            const Ld et = std::isinf(t) ? (std::isinf(ref.tan) ? 0 : HUGE_VALL) : ulp_error(t, ref.tan);
            // Subnormal results are rounded twice (the leading product and the
            // final sum), so only the one-ulp bound holds there.
            if (std::fabs(ref.sin) >= std::numeric_limits<T>::min()) {
                max_sin = std::max(max_sin, es);
                max_tan = std::max(max_tan, et);
            }
            max_cos = std::max(max_cos, ec);
            ASSERT_LE(es, 1.0L) << b.name << " sin x=" << x;
            ASSERT_LE(ec, 1.0L) << b.name << " cos x=" << x;
            ASSERT_LE(et, 1.0L) << b.name << " tan x=" << x;
        }
        // The double-double evaluation keeps errors well inside the bound.
        EXPECT_LT(max_sin, 0.6L) << b.name;
        EXPECT_LT(max_cos, 0.6L) << b.name;
        EXPECT_LT(max_tan, 0.6L) << b.name;
    }
}

TEST(Trig, UlpErrorDouble) { check_ulp_errors<double>(); }
TEST(Trig, UlpErrorFloat) { check_ulp_errors<float>(); }

// Exact results at multiples of 1/2 with their signed zeros.
template <class T>
void check_exact_points() {
    const T inf = std::numeric_limits<T>::infinity();
    // These sit where the spacing is 1, 2 and 0.5, so they are an odd integer, an even integer and
    // a half-integer. For double: 2^52 + 1, 2^53 and 2^51 + 0.5.
    const T big_odd = std::is_same_v<T, double> ? T(0x1p52) + T(1) : T(0x1p23) + T(1);
    const T big_even = std::is_same_v<T, double> ? T(0x1p53) : T(0x1p24);
    const T big_half = std::is_same_v<T, double> ? T(0x1p51) + T(0.5) : T(0x1p22) + T(0.5);
    struct Case {
        T x, sin, cos, tan;
    };
    // At integers, sin is a zero carrying x's sign and tan's zero sign follows from cos. At
    // half-integers, cos is +0 and tan is an infinity whose sign follows sin. The type's maximum
    // is an even integer.
    const std::vector<Case> cases{
        {T(0), T(0), T(1), T(0)},
        {-T(0), -T(0), T(1), -T(0)},
        {T(0.5), T(1), T(0), inf},
        {T(-0.5), T(-1), T(0), -inf},
        {T(1), T(0), T(-1), -T(0)},
        {T(-1), -T(0), T(-1), T(0)},
        {T(1.5), T(-1), T(0), -inf},
        {T(-1.5), T(1), T(0), inf},
        {T(2), T(0), T(1), T(0)},
        {T(-2), -T(0), T(1), -T(0)},
        {T(2.5), T(1), T(0), inf},
        {big_odd, T(0), T(-1), -T(0)},
        {-big_odd, -T(0), T(-1), T(0)},
        {big_half, T(1), T(0), inf},  // even + 1/2
        {big_even, T(0), T(1), T(0)},
        {-big_even, -T(0), T(1), -T(0)},
        {std::numeric_limits<T>::max(), T(0), T(1), T(0)},
        {-std::numeric_limits<T>::max(), -T(0), T(1), -T(0)},
    };
    for (const Build<T>& b : builds<T>()) {
        for (const Case& c : cases) {
            const SinCos<T> got = b.sincos(c.x);
            const T t = b.tan(c.x);
            EXPECT_EQ(got.sin, c.sin) << b.name << " sin x=" << c.x;
            // EXPECT_EQ treats −0 and +0 as equal, so each zero's sign is compared separately.
            EXPECT_EQ(std::signbit(got.sin), std::signbit(c.sin)) << b.name << " sin x=" << c.x;
            EXPECT_EQ(std::signbit(got.cos), std::signbit(c.cos)) << b.name << " cos x=" << c.x;
            EXPECT_EQ(got.cos, c.cos) << b.name << " cos x=" << c.x;
            EXPECT_EQ(t, c.tan) << b.name << " tan x=" << c.x;
            EXPECT_EQ(std::signbit(t), std::signbit(c.tan)) << b.name << " tan x=" << c.x;
        }
        // NaN and both infinities must give NaN for sin, cos and tan.
        for (T bad : {std::numeric_limits<T>::quiet_NaN(), inf, -inf}) {
            const SinCos<T> got = b.sincos(bad);
            EXPECT_TRUE(std::isnan(got.sin)) << b.name << " x=" << bad;
            EXPECT_TRUE(std::isnan(got.cos)) << b.name << " x=" << bad;
            EXPECT_TRUE(std::isnan(b.tan(bad))) << b.name << " x=" << bad;
        }
    }
}

TEST(Trig, ExactPointsDouble) { check_exact_points<double>(); }
TEST(Trig, ExactPointsFloat) { check_exact_points<float>(); }

// sin and tan are exactly odd, cos exactly even; the builds agree within an ulp.
template <class T>
void check_symmetry_and_agreement() {
    const std::vector<T> pts = sample_points<T>();
    const std::vector<Build<T>> bs = builds<T>();
    for (T x : pts) {
        for (const Build<T>& b : bs) {
            const SinCos<T> p = b.sincos(x);
            const SinCos<T> m = b.sincos(-x);
            // Oddness must hold exactly, including the sign of a zero result.
            ASSERT_EQ(m.sin, -p.sin) << b.name << " x=" << x;
            ASSERT_EQ(std::signbit(m.sin), !std::signbit(p.sin)) << b.name << " x=" << x;
            ASSERT_EQ(m.cos, p.cos) << b.name << " x=" << x;
            ASSERT_EQ(b.tan(-x), -b.tan(x)) << b.name << " x=" << x;
        }
        // All variants must agree within one unit with the first (plain) variant.
        const SinCos<T> first = bs.front().sincos(x);
        for (const Build<T>& b : bs) {
            const SinCos<T> other = b.sincos(x);
            ASSERT_LE(ulp_error(other.sin, static_cast<Ld>(first.sin)), 1.0L) << b.name << " x=" << x;
            ASSERT_LE(ulp_error(other.cos, static_cast<Ld>(first.cos)), 1.0L) << b.name << " x=" << x;
        }
    }
}

TEST(Trig, SymmetryAndBuildAgreementDouble) { check_symmetry_and_agreement<double>(); }
TEST(Trig, SymmetryAndBuildAgreementFloat) { check_symmetry_and_agreement<float>(); }

TEST(Trig, PublicRoutinesUseOneBuild) {
    // The public routines must match the fma variant bit for bit when the processor has AVX and
    // FMA, and the plain variant otherwise, in both precisions.
    const bool fma = cpu_has_avx_fma();
    for (double x : {0.1, -0.3, 0.7, 1e-9, 123.456, 3.0 / 7.0}) {
        const SinCos<double> want = fma ? trig_fma::sincospi(x) : trig_plain::sincospi(x);
        EXPECT_EQ(sinpi(x), want.sin);
        EXPECT_EQ(cospi(x), want.cos);
        EXPECT_EQ(tanpi(x), fma ? trig_fma::tanpi(x) : trig_plain::tanpi(x));
        const float xf = static_cast<float>(x);
        const SinCos<float> wf = fma ? trig_fma::sincospi(xf) : trig_plain::sincospi(xf);
        EXPECT_EQ(sinpi(xf), wf.sin);
        EXPECT_EQ(cospi(xf), wf.cos);
    }
}

}  // namespace
}  // namespace kelto
