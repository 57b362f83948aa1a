// A long-double DCT-II for lengths where the O(N^2) reference takes too long:
// the even/odd reordering turns it into one complex DFT of length N, which
// Bluestein's chirp evaluates as a convolution through power-of-two FFTs.
// Every angle is reduced exactly in integers before the maths library sees
// it, so the result stays accurate to a few hundred long-double ulps, far
// below any tolerance a 64-bit executor is held to.
#pragma once

#include <cmath>
#include <complex>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "reference.h"

namespace kelto::test {

using LdComplex = std::complex<Ld>;

// In-place radix-2 FFT of a power-of-two length, forward (e^{-i...}) or inverse
// (unscaled).
inline void fft_pow2(std::vector<LdComplex>& a, bool inverse) {
    const std::size_t m = a.size();
    for (std::size_t i = 1, j = 0; i < m; ++i) {
        std::size_t bit = m >> 1;
        for (; j & bit; bit >>= 1) j ^= bit;
        j ^= bit;
        if (i < j) std::swap(a[i], a[j]);
    }
    // Roots e^{-2 pi i k / m} for k < m/2, each from its own exact angle.
    std::vector<LdComplex> root(m / 2);
    for (std::size_t k = 0; k < m / 2; ++k) {
        const long long num = -2 * static_cast<long long>(k) * (inverse ? -1 : 1);
        root[k] = {cos_frac(num, static_cast<long long>(m)), sin_frac(num, static_cast<long long>(m))};
    }
    for (std::size_t len = 2; len <= m; len <<= 1) {
        const std::size_t stride = m / len;
        for (std::size_t i = 0; i < m; i += len)
            for (std::size_t k = 0; k < len / 2; ++k) {
                // Written out: the library's complex product checks for
                // infinities at every call.
                const LdComplex u = a[i + k];
                const LdComplex w = a[i + k + len / 2];
                const LdComplex r = root[k * stride];
                const LdComplex v{w.real() * r.real() - w.imag() * r.imag(), w.real() * r.imag() + w.imag() * r.real()};
                a[i + k] = u + v;
                a[i + k + len / 2] = u - v;
            }
    }
}

template <class T>
std::vector<Ld> fast_ref_dct2(const std::vector<T>& x) {
    const std::size_t n = x.size();
    const long long ln = static_cast<long long>(n);
    // v: even-indexed samples ascending, odd-indexed descending.
    std::vector<Ld> v(n);
    for (std::size_t k = 0; 2 * k < n; ++k) v[k] = static_cast<Ld>(x[2 * k]);
    for (std::size_t k = 0; 2 * k + 1 < n; ++k) v[n - 1 - k] = static_cast<Ld>(x[2 * k + 1]);
    // Chirp w_j = e^{-i pi j^2 / n}, with j^2 reduced modulo 2n.
    std::vector<LdComplex> w(n);
    for (std::size_t j = 0; j < n; ++j) {
        const long long r = static_cast<long long>((static_cast<unsigned __int128>(j) * j) % (2 * n));
        w[j] = {cos_frac(r, ln), -sin_frac(r, ln)};
    }
    std::size_t m = 1;
    while (m < 2 * n - 1) m <<= 1;
    std::vector<LdComplex> a(m), b(m);
    for (std::size_t j = 0; j < n; ++j) a[j] = v[j] * w[j];
    b[0] = std::conj(w[0]);
    for (std::size_t j = 1; j < n; ++j) b[j] = b[m - j] = std::conj(w[j]);
    fft_pow2(a, false);
    fft_pow2(b, false);
    for (std::size_t j = 0; j < m; ++j)
        a[j] = {a[j].real() * b[j].real() - a[j].imag() * b[j].imag(),
                a[j].real() * b[j].imag() + a[j].imag() * b[j].real()};
    fft_pow2(a, true);
    // y[k] = Re(e^{-i pi k / (2n)} V[k]), V[k] = w_k (a * b)[k] / m.
    std::vector<Ld> y(n);
    const Ld scale = Ld(1) / static_cast<Ld>(m);
    for (std::size_t k = 0; k < n; ++k) {
        const LdComplex shift{cos_frac(static_cast<long long>(k), 2 * ln), -sin_frac(static_cast<long long>(k), 2 * ln)};
        y[k] = std::real(shift * w[k] * a[k]) * scale;
    }
    return y;
}

}  // namespace kelto::test
