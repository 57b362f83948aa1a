// The round trip the lapped transforms exist for: Princen-Bradley windowed
// frames through the MDCT, back through the IMDCT, windowed again and
// overlapped and added, give the signal back times N/2.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <type_traits>
#include <vector>

#include "executor.h"
#include "reference.h"

namespace kelto::test {

// `frames` frames of 2N values of a random signal of `seed`, all through one
// call of each executor, checked wherever two frames overlap.
template <class T>
void check_windowed_overlap_add(const ExecutorHandle<T>& mdct, const ExecutorHandle<T>& imdct, std::uint64_t n,
                                std::uint64_t frames, unsigned seed) {
    ASSERT_TRUE(mdct && imdct);
    const std::uint64_t len = n * (frames + 1);
    const auto x = random_signal<T>(len, seed);
    std::vector<T> w(2 * n);
    for (std::uint64_t j = 0; j < 2 * n; ++j) w[j] = static_cast<T>(std::sin(M_PI * (j + 0.5) / (2.0 * n)));

    std::vector<T> windowed(2 * n * frames);
    for (std::uint64_t f = 0; f < frames; ++f)
        for (std::uint64_t j = 0; j < 2 * n; ++j) windowed[f * 2 * n + j] = w[j] * x[f * n + j];
    std::vector<T> coefficients(n * frames), synthesis(2 * n * frames);
    ASSERT_TRUE(mdct->execute_out_of_place(windowed, coefficients));
    ASSERT_TRUE(imdct->execute_out_of_place(coefficients, synthesis));

    std::vector<double> sum(len, 0.0);
    for (std::uint64_t f = 0; f < frames; ++f)
        for (std::uint64_t j = 0; j < 2 * n; ++j) sum[f * n + j] += double(w[j]) * double(synthesis[f * 2 * n + j]);
    const double scale = 2.0 / static_cast<double>(n);
    const double tol = std::is_same_v<T, float> ? 2e-5 : 1e-12;
    for (std::uint64_t j = n; j < len - n; ++j)
        ASSERT_NEAR(sum[j] * scale, double(x[j]), tol * (1 + std::log2(double(n)))) << "n = " << n << ", j = " << j;
}

}  // namespace kelto::test
