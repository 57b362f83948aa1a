// O(N^2) long-double references of every transform, straight from the
// definitions, for checking the fast executors.
#pragma once

#include <cmath>
#include <cstddef>
#include <random>
#include <vector>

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

template <class T>
std::vector<Ld> ref_dct2(const std::vector<T>& x) {
    const long long n = static_cast<long long>(x.size());
    std::vector<Ld> y(x.size());
    for (long long k = 0; k < n; ++k) {
        Ld s = 0;
        for (long long j = 0; j < n; ++j) s += static_cast<Ld>(x[j]) * cos_frac((2 * j + 1) * k, 2 * n);
        y[k] = s;
    }
    return y;
}

template <class T>
std::vector<Ld> ref_dst2(const std::vector<T>& x) {
    const long long n = static_cast<long long>(x.size());
    std::vector<Ld> y(x.size());
    for (long long k = 0; k < n; ++k) {
        Ld s = 0;
        for (long long j = 0; j < n; ++j) s += static_cast<Ld>(x[j]) * sin_frac((2 * j + 1) * (k + 1), 2 * n);
        y[k] = s;
    }
    return y;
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
