// What the AVX2/FMA suites share: the skip on a processor without AVX2/FMA
// (with its reason shown), the lane count and name suffix of each precision,
// a fused multiply-add in the sample precision, and the executor a DCT-II
// cell holds.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "cpu_features.h"
#include "dct2_cache.h"
#include "executor.h"

// Leaves the running test, saying that `what` (a string literal) cannot run
// on this processor.
#define KELTO_SKIP_WITHOUT_AVX(what) \
    if (!::kelto::cpu_has_avx2_fma()) GTEST_SKIP() << "this processor lacks AVX2/FMA: " what " cannot run here"

namespace kelto::test {

template <class T>
constexpr bool is_f32() {
    return std::is_same_v<T, float>;
}

// Samples of T in one 256-bit vector.
template <class T>
inline constexpr unsigned kAvxLanes = is_f32<T>() ? 8 : 4;

// The precision letter the vectorised executors end their names with.
template <class T>
constexpr const char* avx_suffix() {
    return is_f32<T>() ? "F" : "D";
}

// a * b + c rounded once, in T.
template <class T>
T fused(T a, T b, T c) {
    if constexpr (is_f32<T>()) return std::fmaf(a, b, c);
    else return std::fma(a, b, c);
}

// The executor the DCT-II cell of length n holds; a missing cell is reported
// and gives null.
template <class T>
ExecutorHandle<T> dct2_cell(std::size_t n) {
    auto h = dct2_cached<T>(n);
    EXPECT_TRUE(h.has_value()) << "no DCT-II cell of length " << n;
    return h ? *h : nullptr;
}

}  // namespace kelto::test
