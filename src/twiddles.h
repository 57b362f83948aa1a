// Twiddle factors computed from the pi-scaled trigonometric routines.
#pragma once

#include <cstdint>
#include <span>

#include "complex.h"

namespace kelto {

// tw(x) = (cos(pi x), sin(pi x)) for x > 0, taken as the cosine and the
// negated sine of sincospi(-x).
template <class T>
Complex<T> tw(T x);

// (cos(pi t), sin(pi t)) with t = x / (2n).
template <class T>
Complex<T> make_dct_twiddle(std::uint64_t n, T x);

// (cos(2 pi k/n), -sin(2 pi k/n)); the angle -2k/n is formed in 64-bit and k
// is not reduced modulo n.
template <class T>
Complex<T> make_fft_twiddle(std::uint64_t k, std::uint64_t n);

// t = (p - 2j - 1) c / (2d), evaluated in 64-bit for both precisions.
template <class T>
Complex<T> make_dct3_twiddle(std::uint64_t p, std::uint64_t j, std::uint64_t c, std::uint64_t d);

// t = ((p - 1)/2 - j)(c + 1/2) / d, evaluated in the sample precision.
template <class T>
Complex<T> make_dct4_twiddle(std::uint64_t p, std::uint64_t j, std::uint64_t c, std::uint64_t d);

template <class T>
void make_twiddles27(std::span<Complex<T>, 18> out);

void make_twiddles16(std::span<Complex<float>, 8> out);
void make_twiddles13(std::span<Complex<float>, 6> out);

template <class T>
void make_twiddles32(std::span<Complex<T>, 19> out);

}  // namespace kelto
