// The direct-sum DCT-III kernel of the odd prime lengths 7, 11 and 13, over a
// lane type V: outputs in mirrored pairs sharing every product, plus a middle
// output without products. Table: (c_m, s_m) = (cos, sin) of pi m / 2N for
// m = 1 .. (N-1)/2; every coefficient of the sum is one of them with a sign.
#pragma once

#include <array>
#include <cstddef>

#include "butterflies.h"

namespace kelto::dct3_prime {

struct Coef {
    bool negative;
    std::size_t index;  // into the flattened table
};

// The coefficient cos(pi n (2k+1) / 2N) as a signed table entry.
template <std::size_t N>
constexpr Coef coef(std::size_t n, std::size_t k) {
    std::size_t r = (n * (2 * k + 1)) % (4 * N);
    if (r > 2 * N) r = 4 * N - r;
    const bool negative = r > N;
    const std::size_t m = negative ? 2 * N - r : r;
    // cos(pi m / 2N) is c_m for m <= (N-1)/2, else s_(N-m).
    const std::size_t index = m <= (N - 1) / 2 ? 2 * (m - 1) : 2 * (N - m - 1) + 1;
    return {negative, index};
}

template <class T, class V, std::size_t N>
inline void kernel(const V (&x)[N], V (&y)[N], const T* t) {
    const V h = x[0] * T(0.5);
    for (std::size_t k = 0; k + 1 < (N + 1) / 2; ++k) {
        V e = h;
        for (std::size_t n = N - 1; n >= 2; n -= 2) {
            const Coef c = coef<N>(n, k);
            const V p = x[n] * t[c.index];
            e = c.negative ? e - p : e + p;
        }
        V o{};
        for (std::size_t n = N - 2; n >= 3; n -= 2) {
            const Coef c = coef<N>(n, k);
            const V p = x[n] * t[c.index];
            if (n == N - 2)
                o = c.negative ? -p : p;
            else
                o = c.negative ? o - p : o + p;
        }
        const V tk = x[1] * t[coef<N>(1, k).index];
        y[k] = (e + o) + tk;
        y[N - 1 - k] = (e - o) - tk;
    }
    V mid = h;
    for (std::size_t j = 1; 2 * j < N; ++j) mid = (j % 2) ? mid - x[2 * j] : mid + x[2 * j];
    y[(N - 1) / 2] = mid;
}

}  // namespace kelto::dct3_prime
