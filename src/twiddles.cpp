// Twiddle factors from the pi-scaled trigonometric routines. Each routine's
// arithmetic (its precision and the order of its operations) is fixed, since
// the butterflies built from these tables are checked bit for bit.
#include "twiddles.h"

#include <bit>
#include <cstdint>
#include <type_traits>

#include "trig.h"

namespace kelto {

namespace {

// Both precisions round this one double literal, so float gets a single rounding.
template <class T>
constexpr T kSqrt3 = T(1.7320508075688772);

// Pins the float bits, so a change in the conversion fails the build rather than the bitwise
// checks.
static_assert(std::bit_cast<std::uint32_t>(kSqrt3<float>) == 0x3FDDB3D7u);

// Returns re = cos(pi t), im = sin(pi t) for a t that is already rounded to T.
template <class T>
Complex<T> cos_sin(T t) {
    const SinCos<T> sc = sincospi(t);
    return {sc.cos, sc.sin};
}

}  // namespace

template <class T>
Complex<T> tw(T x) {
    // The routine sees -x, and its sine is negated afterwards; e.g. x = 1/8 gives about (0.924,
    // 0.383).
    const SinCos<T> sc = sincospi(-x);
    return {sc.cos, -sc.sin};
}

template <class T>
Complex<T> make_dct_twiddle(std::uint64_t n, T x) {
    // n * 2 wraps for n of 2^63 or more, and for float the denominator is rounded to float before
    // the division. Example: n = 8, x = 3 gives t = 3/16.
    const double two_n = static_cast<double>(n * 2);
    return cos_sin<T>(x / static_cast<T>(two_n));
}

template <class T>
Complex<T> make_fft_twiddle(std::uint64_t k, std::uint64_t n) {
    // The division is done in double and then rounded to T: k = 1, n = 8 gives t = -0.25, about
    // (0.707, -0.707).
    const double t = (static_cast<double>(k) * -2.0) / static_cast<double>(n);
    return cos_sin<T>(static_cast<T>(t));
}

template <class T>
Complex<T> make_dct3_twiddle(std::uint64_t p, std::uint64_t j, std::uint64_t c, std::uint64_t d) {
    // The subtraction is unsigned, so it wraps when 2j + 1 exceeds p; p = 8, j = 1, c = 3, d = 4
    // gives m = 5 and t = 15/8, rounded to T only after the double call.
    const std::uint64_t m = p - 2 * j - 1;
    const double t = (static_cast<double>(m) * static_cast<double>(c)) / (2.0 * static_cast<double>(d));
    const SinCos<double> sc = sincospi(t);
    return {static_cast<T>(sc.cos), static_cast<T>(sc.sin)};
}

template <class T>
Complex<T> make_dct4_twiddle(std::uint64_t p, std::uint64_t j, std::uint64_t c, std::uint64_t d) {
    // Going through int64 makes p = 0 give -0.5; p = 8, j = 1, c = 2, d = 4 gives a = 2.5, b = 2.5
    // and t = 1.5625.
    T a = static_cast<T>(static_cast<std::int64_t>(p - 1)) * T(0.5);
    a = a - static_cast<T>(j);
    const T b = static_cast<T>(c) + T(0.5);
    return cos_sin<T>((b * a) / static_cast<T>(d));
}

template <class T>
void make_twiddles27(std::span<Complex<T>, 18> out) {
    // The loop runs over odd k = 1..17. Even slots get the angle pi k/54 and odd slots pi k/27,
    // with their sines scaled by sqrt(3) and -sqrt(3) in T.
    for (std::uint64_t i = 0; i < 9; ++i) {
        const T k = static_cast<T>(2 * i + 1);
        const SinCos<T> a = sincospi(k / T(54));
        const SinCos<T> b = sincospi((T(2) * k) / T(54));
        out[2 * i] = {a.cos, a.sin * kSqrt3<T>};
        out[2 * i + 1] = {b.cos, b.sin * -kSqrt3<T>};
    }
}

// Entries 0 and 3 both hold the pi/8 factor.
void make_twiddles16(std::span<Complex<float>, 8> out) {
    out[0] = tw(1.0f / 8.0f);
    out[1] = tw(1.0f / 16.0f);
    out[2] = tw(3.0f / 16.0f);
    out[3] = tw(1.0f / 8.0f);
    out[4] = tw(1.0f / 32.0f);
    out[5] = tw(3.0f / 32.0f);
    out[6] = tw(5.0f / 32.0f);
    out[7] = tw(7.0f / 32.0f);
}

void make_twiddles13(std::span<Complex<float>, 6> out) {
    for (int k = 1; k <= 6; ++k) out[k - 1] = tw(static_cast<float>(k) / 26.0f);
}

template <class T>
void make_twiddles32(std::span<Complex<T>, 19> out) {
    // Float reuses make_twiddles16 for entries 0..7, while double computes the same angles inline.
    if constexpr (std::is_same_v<T, float>) {
        make_twiddles16(out.template first<8>());
    } else {
        out[0] = tw(T(1) / T(8));
        out[1] = tw(T(1) / T(16));
        out[2] = tw(T(3) / T(16));
        out[3] = tw(T(1) / T(8));
        out[4] = tw(T(1) / T(32));
        out[5] = tw(T(3) / T(32));
        out[6] = tw(T(5) / T(32));
        out[7] = tw(T(7) / T(32));
    }
    // Then come the odd multiples of pi/64, followed by repeats of the first three angles.
    for (int m = 0; m < 8; ++m) out[8 + m] = tw(static_cast<T>(2 * m + 1) / T(64));
    out[16] = tw(T(1) / T(8));
    out[17] = tw(T(1) / T(16));
    out[18] = tw(T(3) / T(16));
}

// Only float and double are instantiated, so any other T fails to link.
#define KELTO_TWIDDLES_INSTANTIATE(T)                                                                     \
    template Complex<T> tw<T>(T);                                                                         \
    template Complex<T> make_dct_twiddle<T>(std::uint64_t, T);                                            \
    template Complex<T> make_fft_twiddle<T>(std::uint64_t, std::uint64_t);                                \
    template Complex<T> make_dct3_twiddle<T>(std::uint64_t, std::uint64_t, std::uint64_t, std::uint64_t); \
    template Complex<T> make_dct4_twiddle<T>(std::uint64_t, std::uint64_t, std::uint64_t, std::uint64_t); \
    template void make_twiddles27<T>(std::span<Complex<T>, 18>);                                          \
    template void make_twiddles32<T>(std::span<Complex<T>, 19>);

KELTO_TWIDDLES_INSTANTIATE(float)
KELTO_TWIDDLES_INSTANTIATE(double)

#undef KELTO_TWIDDLES_INSTANTIATE

}  // namespace kelto
