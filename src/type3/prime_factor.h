// The prime-factor composition of the DCT-III butterflies: N = N1 N2 with
// coprime factors. Sums and differences of the inputs feed N2 DCT-III(N1)
// kernels, their outputs feed N1 DCT-III(N2) kernels, and the results go to
// permuted outputs; no twiddle between the stages. The doublings of the
// first inputs of each kernel are carried out, as each kernel halves them.
#pragma once

#include <cstddef>

namespace kelto::dct3_pfa {

// The output m with 2m+1 = +-(2j+1) mod 4 N1 and 2m+1 = +-(2k+1) mod 4 N2.
template <std::size_t N1, std::size_t N2>
constexpr std::size_t output_index(std::size_t j, std::size_t k) {
    constexpr std::size_t N = N1 * N2;
    auto matches = [](std::size_t v, std::size_t r, std::size_t mod) {
        return v % mod == r % mod || v % mod == (mod - r % mod) % mod;
    };
    for (std::size_t m = 0; m < N; ++m)
        if (matches(2 * m + 1, 2 * j + 1, 4 * N1) && matches(2 * m + 1, 2 * k + 1, 4 * N2)) return m;
    return N;  // unreachable for coprime factors
}

// k1, k2: the per-block kernels of lengths N1 and N2 over V.
template <class V, std::size_t N1, std::size_t N2, class K1, class K2>
inline void compose(const V (&x)[N1 * N2], V (&y)[N1 * N2], const K1& k1, const K2& k2) {
    constexpr std::size_t N = N1 * N2;
    V f[N2][N1];
    for (std::size_t i = 0; i < N2; ++i) {
        V a[N1];
        a[0] = i == 0 ? x[0] : x[i * N1] + x[i * N1];
        for (std::size_t p = 1; p < N1; ++p) {
            if (i == 0) {
                a[p] = x[p * N2];
                continue;
            }
            const std::size_t u = i * N1;
            const std::size_t v = p * N2;
            const std::size_t d = u > v ? u - v : v - u;
            const std::size_t s = u + v;
            a[p] = s < N ? x[d] + x[s] : x[d] - x[2 * N - s];
        }
        k1.kernel(a, f[i]);
    }
    for (std::size_t j = 0; j < N1; ++j) {
        V z[N2];
        V g[N2];
        z[0] = f[0][j] + f[0][j];
        for (std::size_t i = 1; i < N2; ++i) z[i] = f[i][j];
        k2.kernel(z, g);
        for (std::size_t k = 0; k < N2; ++k) y[output_index<N1, N2>(j, k)] = g[k];
    }
}

}  // namespace kelto::dct3_pfa
