// sin, cos and tan of pi*x.
//
// Method: x is reduced exactly to x = r + q/2 with |r| <= 1/4 and a quadrant
// q in 0..3 (2x is exact and round(2x)/2 is subtracted without error). sin(pi r)
// and cos(pi r) come from their Taylor series (truncation below 2^-60
// relative on |r| <= 1/4) whose two leading terms are evaluated in
// double-double arithmetic, so that the value before the final rounding is
// accurate to a few hundredths of an ulp: the results are correctly rounded
// in almost every case and always within one ulp (results in the subnormal
// range are rounded twice, still within one ulp). The 32-bit routines
// evaluate in 64-bit and round once.
//
// Special values: sinpi(n) = +0 for n >= 0 integers and -0 for negative
// integers (so sinpi(-0) = -0), cospi(n + 1/2) = +0, and tanpi is consistent
// with sinpi/cospi: tanpi(n) = +-0 with the sign of sinpi(n)/cospi(n), and
// tanpi(n + 1/2) = +inf when n is even, -inf when n is odd. NaN and infinities
// give NaN.
//
// The whole evaluation is written once over a flag choosing how exact
// products are formed: Dekker's splitting in the plain build, a fused
// multiply-add in the FMA build (compiled through a target attribute only, and
// selected once per process when the processor and OS support it).
#include "trig.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include "cpu_features.h"

#define KELTO_TRIG_FMA __attribute__((target("avx,fma")))
#define KELTO_TRIG_INLINE [[gnu::always_inline]] inline

namespace kelto {
namespace {

struct Dd {
    double hi;
    double lo;
};

// Exact product a*b = hi + lo.
template <bool Fma>
KELTO_TRIG_INLINE Dd two_prod(double a, double b) {
    const double p = a * b;
    if constexpr (Fma) {
        return {p, __builtin_fma(a, b, -p)};
    } else {
        constexpr double kSplit = 134217729.0;  // 2^27 + 1
        const double ta = kSplit * a;
        const double ah = ta - (ta - a);
        const double al = a - ah;
        const double tb = kSplit * b;
        const double bh = tb - (tb - b);
        const double bl = b - bh;
        return {p, ((ah * bh - p) + ah * bl + al * bh) + al * bl};
    }
}

// a*b + c, fused in the FMA build.
template <bool Fma>
KELTO_TRIG_INLINE double mul_add(double a, double b, double c) {
    if constexpr (Fma) {
        return __builtin_fma(a, b, c);
    } else {
        return a * b + c;
    }
}

// Exact a + b = hi + lo for |a| >= |b|.
KELTO_TRIG_INLINE Dd fast_two_sum(double a, double b) {
    const double s = a + b;
    return {s, b - (s - a)};
}

// Taylor coefficients (-1)^k pi^(2k+1)/(2k+1)! and (-1)^k pi^(2k)/(2k)!; the
// leading ones as unevaluated sums of two doubles.
constexpr double kS1Hi = 3.141592653589793;
constexpr double kS1Lo = 1.2246467991473532e-16;
constexpr double kS3Hi = -5.16771278004997;
constexpr double kS3Lo = 2.2665622825789447e-16;
constexpr double kS5 = 2.5501640398773455;
constexpr double kS7 = -0.5992645293207921;
constexpr double kS9 = 0.08214588661112823;
constexpr double kS11 = -0.0073704309457143504;
constexpr double kS13 = 0.00046630280576761255;
constexpr double kS15 = -2.1915353447830217e-05;
constexpr double kS17 = 7.952054001475513e-07;

constexpr double kC2Hi = -4.934802200544679;
constexpr double kC2Lo = -3.1326477543698557e-16;
constexpr double kC4 = 4.0587121264167685;
constexpr double kC6 = -1.3352627688545895;
constexpr double kC8 = 0.2353306303588932;
constexpr double kC10 = -0.02580689139001406;
constexpr double kC12 = 0.0019295743094039231;
constexpr double kC14 = -0.0001046381049248457;
constexpr double kC16 = 4.303069587032947e-06;
constexpr double kC18 = -1.3878952462213771e-07;

struct SinCosDd {
    Dd sin;
    Dd cos;
};

// sin(pi r) and cos(pi r) for 0 < |r| <= 1/4, each as a normalised
// double-double. The sine is exactly odd in r and the cosine even.
template <bool Fma>
KELTO_TRIG_INLINE SinCosDd kernel(double r) {
    const Dd r2 = two_prod<Fma>(r, r);

    // sin: S1 r + S3 r^3 in double-double, the rest (below 0.3% of the
    // result) in double.
    const Dd r3p = two_prod<Fma>(r, r2.hi);
    const double r3h = r3p.hi;
    const double r3l = mul_add<Fma>(r, r2.lo, r3p.lo);
    const Dd t1 = two_prod<Fma>(kS1Hi, r);
    const double t1l = mul_add<Fma>(kS1Lo, r, t1.lo);
    const Dd t3 = two_prod<Fma>(kS3Hi, r3h);
    const double t3l = t3.lo + (kS3Hi * r3l + kS3Lo * r3h);
    double ps = mul_add<Fma>(r2.hi, kS17, kS15);
    ps = mul_add<Fma>(r2.hi, ps, kS13);
    ps = mul_add<Fma>(r2.hi, ps, kS11);
    ps = mul_add<Fma>(r2.hi, ps, kS9);
    ps = mul_add<Fma>(r2.hi, ps, kS7);
    ps = mul_add<Fma>(r2.hi, ps, kS5);
    const double sin_tail = (r3h * r2.hi) * ps;
    const Dd s0 = fast_two_sum(t1.hi, t3.hi);
    const Dd s = fast_two_sum(s0.hi, s0.lo + ((t1l + t3l) + sin_tail));

    // cos: 1 + C2 r^2 in double-double, the rest (below 2.3%) in double.
    const Dd c2p = two_prod<Fma>(kC2Hi, r2.hi);
    const double c2l = c2p.lo + (kC2Hi * r2.lo + kC2Lo * r2.hi);
    double pc = mul_add<Fma>(r2.hi, kC18, kC16);
    pc = mul_add<Fma>(r2.hi, pc, kC14);
    pc = mul_add<Fma>(r2.hi, pc, kC12);
    pc = mul_add<Fma>(r2.hi, pc, kC10);
    pc = mul_add<Fma>(r2.hi, pc, kC8);
    pc = mul_add<Fma>(r2.hi, pc, kC6);
    pc = mul_add<Fma>(r2.hi, pc, kC4);
    const double cos_tail = (r2.hi * r2.hi) * pc;
    const Dd c0 = fast_two_sum(1.0, c2p.hi);
    const Dd c = fast_two_sum(c0.hi, c0.lo + (c2l + cos_tail));

    return {s, c};
}

// x = r + q/2 exactly, |r| <= 1/4. Every double of magnitude 2^52 or more is
// an integer, so r is then 0; from 2^53 on it is even.
struct Reduced {
    double r;
    unsigned q;
};

KELTO_TRIG_INLINE Reduced reduce(double x) {
    if (!(std::fabs(x) < 0x1p62)) return {0.0, 0};
    const double k = std::rint(2.0 * x);
    const double r = x - 0.5 * k;
    return {r, static_cast<unsigned>(static_cast<std::int64_t>(k)) & 3u};
}

// pi x for 0 < |x| < 2^-900, where sin(pi x) = tan(pi x) = pi x and
// cos(pi x) = 1 to far below half an ulp. The product is formed on x scaled
// by 2^200, so its low part is not lost below the subnormal range.
template <bool Fma>
KELTO_TRIG_INLINE double pi_times_tiny(double x) {
    const double xs = x * 0x1p200;
    const Dd p = two_prod<Fma>(kS1Hi, xs);
    return (p.hi + mul_add<Fma>(kS1Lo, xs, p.lo)) * 0x1p-200;
}

constexpr double kTiny = 0x1p-900;

template <bool Fma>
KELTO_TRIG_INLINE SinCos<double> sincospi_impl(double x) {
    if (!std::isfinite(x)) {
        const double nan = x - x;
        return {nan, nan};
    }
    if (std::fabs(x) < kTiny && x != 0.0) return {pi_times_tiny<Fma>(x), 1.0};
    const Reduced red = reduce(x);
    if (red.r == 0.0) {
        // Multiples of 1/2: exact values, zeros signed as documented above.
        switch (red.q) {
            case 0: return {std::copysign(0.0, x), 1.0};
            case 1: return {1.0, 0.0};
            case 2: return {std::copysign(0.0, x), -1.0};
            default: return {-1.0, 0.0};
        }
    }
    const SinCosDd k = kernel<Fma>(red.r);
    switch (red.q) {
        case 0: return {k.sin.hi, k.cos.hi};
        case 1: return {k.cos.hi, -k.sin.hi};
        case 2: return {-k.sin.hi, -k.cos.hi};
        default: return {-k.cos.hi, k.sin.hi};
    }
}

// n / d for double-doubles, rounded once to double.
template <bool Fma>
KELTO_TRIG_INLINE double dd_div(Dd n, Dd d) {
    const double q = n.hi / d.hi;
    const Dd p = two_prod<Fma>(q, d.hi);
    const double rem = (((n.hi - p.hi) - p.lo) + n.lo) - q * d.lo;
    return q + rem / d.hi;
}

template <bool Fma>
KELTO_TRIG_INLINE double tanpi_impl(double x) {
    if (!std::isfinite(x)) return x - x;
    if (std::fabs(x) < kTiny && x != 0.0) return pi_times_tiny<Fma>(x);
    const Reduced red = reduce(x);
    if (red.r == 0.0) {
        switch (red.q) {
            case 0: return std::copysign(0.0, x);
            case 1: return std::numeric_limits<double>::infinity();
            case 2: return -std::copysign(0.0, x);
            default: return -std::numeric_limits<double>::infinity();
        }
    }
    const SinCosDd k = kernel<Fma>(red.r);
    // tan(pi(r + q/2)) is tan(pi r) for even q and -cot(pi r) for odd q.
    if ((red.q & 1u) == 0) return dd_div<Fma>(k.sin, k.cos);
    return -dd_div<Fma>(k.cos, k.sin);
}

template <bool Fma>
KELTO_TRIG_INLINE SinCos<float> sincospi_float(float x) {
    const SinCos<double> d = sincospi_impl<Fma>(static_cast<double>(x));
    return {static_cast<float>(d.sin), static_cast<float>(d.cos)};
}

template <bool Fma>
KELTO_TRIG_INLINE float tanpi_float(float x) {
    return static_cast<float>(tanpi_impl<Fma>(static_cast<double>(x)));
}

}  // namespace

namespace trig_plain {
SinCos<double> sincospi(double x) { return sincospi_impl<false>(x); }
SinCos<float> sincospi(float x) { return sincospi_float<false>(x); }
double tanpi(double x) { return tanpi_impl<false>(x); }
float tanpi(float x) { return tanpi_float<false>(x); }
}  // namespace trig_plain

namespace trig_fma {
KELTO_TRIG_FMA SinCos<double> sincospi(double x) { return sincospi_impl<true>(x); }
KELTO_TRIG_FMA SinCos<float> sincospi(float x) { return sincospi_float<true>(x); }
KELTO_TRIG_FMA double tanpi(double x) { return tanpi_impl<true>(x); }
KELTO_TRIG_FMA float tanpi(float x) { return tanpi_float<true>(x); }
}  // namespace trig_fma

namespace {

// The build used by the public routines, chosen once per process.
struct TrigBuild {
    SinCos<double> (*sincos_d)(double);
    SinCos<float> (*sincos_f)(float);
    double (*tan_d)(double);
    float (*tan_f)(float);
};

const TrigBuild& trig_build() {
    static const TrigBuild cell = cpu_has_avx_fma()
        ? TrigBuild{&trig_fma::sincospi, &trig_fma::sincospi, &trig_fma::tanpi, &trig_fma::tanpi}
        : TrigBuild{&trig_plain::sincospi, &trig_plain::sincospi, &trig_plain::tanpi, &trig_plain::tanpi};
    return cell;
}

}  // namespace

SinCos<double> sincospi(double x) { return trig_build().sincos_d(x); }
SinCos<float> sincospi(float x) { return trig_build().sincos_f(x); }
double sinpi(double x) { return trig_build().sincos_d(x).sin; }
float sinpi(float x) { return trig_build().sincos_f(x).sin; }
double cospi(double x) { return trig_build().sincos_d(x).cos; }
float cospi(float x) { return trig_build().sincos_f(x).cos; }
double tanpi(double x) { return trig_build().tan_d(x); }
float tanpi(float x) { return trig_build().tan_f(x); }

}  // namespace kelto
