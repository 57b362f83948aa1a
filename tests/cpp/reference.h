// O(N^2) long-double references of every transform, straight from the
// definitions, for checking the fast executors.
#pragma once

#include <cmath>
#include <cstddef>
#include <random>
#include <vector>

#include "complex.h"

namespace kelto::test {

using Ld = long double;
inline const Ld kPi = 3.141592653589793238462643383279502884L;

// cos(pi * num / den) with the argument reduced exactly in integers first, so
// that large lengths keep long-double accuracy.
inline Ld cos_frac(long long num, long long den) {
    long long two_den = 2 * den;
    long long r = num % two_den;
    if (r < 0) r += two_den;
    return std::cos(kPi * static_cast<Ld>(r) / static_cast<Ld>(den));
}
inline Ld sin_frac(long long num, long long den) {
    long long two_den = 2 * den;
    long long r = num % two_den;
    if (r < 0) r += two_den;
    return std::sin(kPi * static_cast<Ld>(r) / static_cast<Ld>(den));
}

// cos and sin of pi r / den for r = 0 .. 2 den - 1: the references index it
// instead of calling the maths library N^2 times.
struct PiFracTable {
    long long den;
    std::vector<Ld> c;
    std::vector<Ld> s;
    explicit PiFracTable(long long d) : den(d), c(2 * d), s(2 * d) {
        for (long long r = 0; r < 2 * d; ++r) {
            c[r] = cos_frac(r, d);
            s[r] = sin_frac(r, d);
        }
    }
    long long reduce(long long num) const {
        long long r = num % (2 * den);
        return r < 0 ? r + 2 * den : r;
    }
    Ld cos(long long num) const { return c[reduce(num)]; }
    Ld sin(long long num) const { return s[reduce(num)]; }
};

// y_k = start(k) + sum_(j = first .. last-1) x_j basis(j, k) for k < rows,
// summed in order of j: the one loop behind every reference below.
template <class T, class Start, class Basis>
std::vector<Ld> direct_sum(const std::vector<T>& x, long long rows, long long first, long long last, Start start,
                           Basis basis) {
    std::vector<Ld> y(static_cast<std::size_t>(rows));
    for (long long k = 0; k < rows; ++k) {
        Ld s = start(k);
        for (long long j = first; j < last; ++j) s += static_cast<Ld>(x[j]) * basis(j, k);
        y[k] = s;
    }
    return y;
}

inline Ld alternating(long long k) { return k % 2 == 0 ? 1.0L : -1.0L; }

// The starts of the sums: 0, x_0 / 2, and (-1)^k x_(N-1) / 2.
inline Ld no_start(long long) { return 0; }
template <class T>
auto half_first(const std::vector<T>& x) {
    return [&x](long long) { return static_cast<Ld>(x[0]) / 2; };
}
template <class T>
auto half_last_alternating(const std::vector<T>& x) {
    return [&x](long long k) { return alternating(k) * static_cast<Ld>(x[x.size() - 1]) / 2; };
}

template <class T>
std::vector<Ld> ref_dct2(const std::vector<T>& x) {
    const long long n = static_cast<long long>(x.size());
    const PiFracTable t(2 * n);
    return direct_sum(x, n, 0, n, no_start, [&](long long j, long long k) { return t.cos((2 * j + 1) * k); });
}

template <class T>
std::vector<Ld> ref_dst2(const std::vector<T>& x) {
    const long long n = static_cast<long long>(x.size());
    const PiFracTable t(2 * n);
    return direct_sum(x, n, 0, n, no_start, [&](long long j, long long k) { return t.sin((2 * j + 1) * (k + 1)); });
}

// Deterministic pseudo-random input in [-1, 1).
template <class T>
std::vector<T> random_signal(std::size_t n, unsigned seed = 1) {
    std::mt19937_64 gen(seed * 7919 + n);
    std::uniform_real_distribution<double> dist(-1.0, 1.0);
    std::vector<T> v(n);
    for (auto& e : v) e = static_cast<T>(dist(gen));
    return v;
}

// n deterministic pseudo-random complex values: random_signal(2n) paired up.
template <class T>
std::vector<Complex<T>> random_complex(std::size_t n, unsigned seed) {
    auto v = random_signal<T>(2 * n, seed);
    std::vector<Complex<T>> c(n);
    for (std::size_t i = 0; i < n; ++i) c[i] = {v[2 * i], v[2 * i + 1]};
    return c;
}

// Largest |got - want| relative to the largest |want| (or 1 when all zero).
template <class T>
double max_rel_error(const std::vector<T>& got, const std::vector<Ld>& want) {
    Ld scale = 1;
    for (Ld w : want) scale = std::max(scale, std::fabs(w));
    Ld worst = 0;
    for (std::size_t i = 0; i < want.size(); ++i) worst = std::max(worst, std::fabs(static_cast<Ld>(got[i]) - want[i]));
    return static_cast<double>(worst / scale);
}

// Tolerance for a fast transform of length n: a few ulps times log2(n).
template <class T>
double tolerance(std::size_t n) {
    const double eps = std::is_same_v<T, float> ? 6e-8 : 1.2e-16;
    return 16.0 * eps * (2.0 + std::log2(static_cast<double>(n) + 1.0));
}

}  // namespace kelto::test

// References of DCT-I, DST-I and the types V to VIII.
namespace kelto::test {



// x_0 + (-1)^k x_(N-1) + 2 sum_(n=1..N-2) x_n cos(pi n k / (N-1)); N >= 2.
template <class T>
std::vector<Ld> ref_dct1(const std::vector<T>& x) {
    const long long n = static_cast<long long>(x.size());
    const PiFracTable t(n - 1);
    auto y = direct_sum(x, n, 1, n - 1, no_start, [&](long long j, long long k) { return t.cos(j * k); });
    for (long long k = 0; k < n; ++k)
        y[k] = static_cast<Ld>(x[0]) + alternating(k) * static_cast<Ld>(x[n - 1]) + 2 * y[k];
    return y;
}

// sum_n x_n sin(pi (n+1)(k+1) / (N+1)).
template <class T>
std::vector<Ld> ref_dst1(const std::vector<T>& x) {
    const long long n = static_cast<long long>(x.size());
    const PiFracTable t(n + 1);
    return direct_sum(x, n, 0, n, no_start, [&](long long j, long long k) { return t.sin((j + 1) * (k + 1)); });
}

// x_0/2 + sum_(n>=1) x_n cos(2 pi n k / (2N-1)).
template <class T>
std::vector<Ld> ref_dct5(const std::vector<T>& x) {
    const long long n = static_cast<long long>(x.size());
    const PiFracTable t(2 * n - 1);
    return direct_sum(x, n, 1, n, half_first(x), [&](long long j, long long k) { return t.cos(2 * j * k); });
}

// sum_n x_n sin(2 pi (n+1)(k+1) / (2N+1)).
template <class T>
std::vector<Ld> ref_dst5(const std::vector<T>& x) {
    const long long n = static_cast<long long>(x.size());
    const PiFracTable t(2 * n + 1);
    return direct_sum(x, n, 0, n, no_start, [&](long long j, long long k) { return t.sin(2 * (j + 1) * (k + 1)); });
}

// sum_(n<=N-2) x_n cos(pi (2n+1) k / (2N-1)) + (-1)^k x_(N-1)/2.
template <class T>
std::vector<Ld> ref_dct6(const std::vector<T>& x) {
    const long long n = static_cast<long long>(x.size());
    const PiFracTable t(2 * n - 1);
    return direct_sum(x, n, 0, n - 1, half_last_alternating(x),
                      [&](long long j, long long k) { return t.cos((2 * j + 1) * k); });
}

// sum_n x_n sin(pi (2n+1)(k+1) / (2N+1)).
template <class T>
std::vector<Ld> ref_dst6(const std::vector<T>& x) {
    const long long n = static_cast<long long>(x.size());
    const PiFracTable t(2 * n + 1);
    return direct_sum(x, n, 0, n, no_start, [&](long long j, long long k) { return t.sin((2 * j + 1) * (k + 1)); });
}

// x_0/2 + sum_(n>=1) x_n cos(pi n (2k+1) / (2N-1)).
template <class T>
std::vector<Ld> ref_dct7(const std::vector<T>& x) {
    const long long n = static_cast<long long>(x.size());
    const PiFracTable t(2 * n - 1);
    return direct_sum(x, n, 1, n, half_first(x), [&](long long j, long long k) { return t.cos(j * (2 * k + 1)); });
}

// sum_n x_n sin(pi (n+1)(2k+1) / (2N+1)).
template <class T>
std::vector<Ld> ref_dst7(const std::vector<T>& x) {
    const long long n = static_cast<long long>(x.size());
    const PiFracTable t(2 * n + 1);
    return direct_sum(x, n, 0, n, no_start, [&](long long j, long long k) { return t.sin((j + 1) * (2 * k + 1)); });
}

// sum_n x_n cos(pi (2n+1)(2k+1) / (4N+2)).
template <class T>
std::vector<Ld> ref_dct8(const std::vector<T>& x) {
    const long long n = static_cast<long long>(x.size());
    const PiFracTable t(4 * n + 2);
    return direct_sum(x, n, 0, n, no_start, [&](long long j, long long k) { return t.cos((2 * j + 1) * (2 * k + 1)); });
}

// sum_(n<=N-2) x_n sin(pi (2n+1)(2k+1) / (4N-2)) + (-1)^k x_(N-1)/2.
template <class T>
std::vector<Ld> ref_dst8(const std::vector<T>& x) {
    const long long n = static_cast<long long>(x.size());
    const PiFracTable t(4 * n - 2);
    return direct_sum(x, n, 0, n - 1, half_last_alternating(x),
                      [&](long long j, long long k) { return t.sin((2 * j + 1) * (2 * k + 1)); });
}

}  // namespace kelto::test

// References of DCT-III, DST-III, DCT-IV, DST-IV, MDCT and IMDCT.
namespace kelto::test {

// x_0/2 + sum_(n>=1) x_n cos(pi n (2k+1) / (2N)).
template <class T>
std::vector<Ld> ref_dct3(const std::vector<T>& x) {
    const long long n = static_cast<long long>(x.size());
    const PiFracTable t(2 * n);
    return direct_sum(x, n, 1, n, half_first(x), [&](long long j, long long k) { return t.cos(j * (2 * k + 1)); });
}

// (-1)^k x_(N-1)/2 + sum_(n<=N-2) x_n sin(pi (n+1)(2k+1) / (2N)).
template <class T>
std::vector<Ld> ref_dst3(const std::vector<T>& x) {
    const long long n = static_cast<long long>(x.size());
    const PiFracTable t(2 * n);
    return direct_sum(x, n, 0, n - 1, half_last_alternating(x),
                      [&](long long j, long long k) { return t.sin((j + 1) * (2 * k + 1)); });
}

// sum_n x_n cos(pi (2n+1)(2k+1) / (4N)).
template <class T>
std::vector<Ld> ref_dct4(const std::vector<T>& x) {
    const long long n = static_cast<long long>(x.size());
    const PiFracTable t(4 * n);
    return direct_sum(x, n, 0, n, no_start, [&](long long j, long long k) { return t.cos((2 * j + 1) * (2 * k + 1)); });
}

// sum_n x_n sin(pi (2n+1)(2k+1) / (4N)).
template <class T>
std::vector<Ld> ref_dst4(const std::vector<T>& x) {
    const long long n = static_cast<long long>(x.size());
    const PiFracTable t(4 * n);
    return direct_sum(x, n, 0, n, no_start, [&](long long j, long long k) { return t.sin((2 * j + 1) * (2 * k + 1)); });
}

// N coefficients of one frame of 2N values:
// sum_(n<2N) x_n cos(pi/N (n + 1/2 + N/2)(k + 1/2)) = cos(pi (2n+1+N)(2k+1) / (4N)).
template <class T>
std::vector<Ld> ref_mdct(const std::vector<T>& x) {
    const long long n = static_cast<long long>(x.size() / 2);
    const PiFracTable t(4 * n);
    return direct_sum(x, n, 0, 2 * n, no_start,
                      [&](long long j, long long k) { return t.cos((2 * j + 1 + n) * (2 * k + 1)); });
}

// A frame of 2N values from N coefficients, the same kernel summed over k.
template <class T>
std::vector<Ld> ref_imdct(const std::vector<T>& x) {
    const long long n = static_cast<long long>(x.size());
    const PiFracTable t(4 * n);
    return direct_sum(x, 2 * n, 0, n, no_start,
                      [&](long long k, long long j) { return t.cos((2 * j + 1 + n) * (2 * k + 1)); });
}

}  // namespace kelto::test
