// Transposers: the portable one against the definition, the AVX2 one against
// the portable one bit for bit on shapes that hit every full/partial band and
// block, and the panics of undersized arrays.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <limits>
#include <utility>
#include <vector>

#include "cpu_features.h"
#include "executor_contract.h"
#include "transpose.h"

namespace kelto {
namespace {

// The shapes include zero dimensions, vectors of width or height 1, squares, and sizes just past
// 8, 16 and 32 such as 9, 17, 23 and 33, so both full and partial bands and blocks occur. The
// shapes (0,5) and (5,0) move nothing.
const std::vector<std::pair<std::uint64_t, std::uint64_t>> kShapes = {
    {1, 1}, {1, 7}, {7, 1}, {3, 5}, {5, 3}, {8, 8}, {9, 9}, {8, 1}, {1, 8}, {16, 8}, {8, 16},
    {17, 23}, {23, 17}, {15, 15}, {24, 7}, {7, 24}, {64, 3}, {2, 100}, {33, 40}, {0, 5}, {5, 0}};

// Distinct values, including signed zeros and a NaN payload, so any misplaced
// or altered element shows.
std::vector<float> pattern(std::size_t n) {
    // Values i + 0.25 are all distinct, and slots 1 and 2 become −0 and NaN. A memcmp then catches
    // a lost zero sign or NaN that == would miss.
    std::vector<float> v(n);
    for (std::size_t i = 0; i < n; ++i) v[i] = static_cast<float>(i) + 0.25f;
    if (n > 2) v[1] = -0.0f;
    if (n > 3) v[2] = std::numeric_limits<float>::quiet_NaN();
    return v;
}

TEST(TransposeTest, ScalarFollowsTheDefinitionAndStaysInItsRegion) {
    for (auto [w, h] : kShapes) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        // The source is h rows of w values, and the result is w rows of h. Example with w = 3, h =
        // 5: source index 5 (row 1, column 2) lands at dst[2*5 + 1] = 11.
        const ScalarTransposer<double> t(w, h);
        std::vector<double> src(w * h + 3);
        for (std::size_t i = 0; i < src.size(); ++i) src[i] = static_cast<double>(i);
        // Three extra slots hold −1 and must survive, showing the transposer writes no more than
        // w*h elements.
        std::vector<double> dst(w * h + 3, -1.0);
        t.transpose(src, dst);
        for (std::uint64_t r = 0; r < h; ++r)
            for (std::uint64_t c = 0; c < w; ++c) ASSERT_EQ(dst[c * h + r], src[r * w + c]);
        for (std::size_t i = w * h; i < dst.size(); ++i) EXPECT_EQ(dst[i], -1.0);
    }
}

TEST(TransposeTest, AvxVariantMatchesScalarBitForBit) {
    if (!cpu_has_avx2_fma()) GTEST_SKIP() << "no AVX2/FMA on this processor";
    for (auto [w, h] : kShapes) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        const auto avx = detail::make_avx_transposer_f32(w, h);
        const ScalarTransposer<float> scalar(w, h);
        const auto src = pattern(w * h);
        // Exactly w*h values on both sides, then a guarded tail.
        std::vector<float> want(w * h + 8, 7.0f), got(w * h + 8, 7.0f);
        scalar.transpose(src, want);
        avx->transpose(src, std::span<float>(got));
        // memcmp covers the eight-element tail of 7.0f as well, so an overrun shows too.
        EXPECT_EQ(std::memcmp(want.data(), got.data(), got.size() * sizeof(float)), 0);
    }
}

TEST(TransposeTest, MakeTransposerPicksByProcessorAndKeepsTheShape) {
    const auto t = make_transposer(9, 4);
    EXPECT_EQ(t->width(), 9u);
    EXPECT_EQ(t->height(), 4u);
    // The scalar transposer is chosen exactly when the processor lacks AVX2/FMA.
    EXPECT_EQ(dynamic_cast<const ScalarTransposer<float>*>(t.get()) == nullptr, cpu_has_avx2_fma());
    const auto src = pattern(36);
    std::vector<float> a(36), b(36);
    t->transpose(src, a);
    ScalarTransposer<float>(9, 4).transpose(src, b);
    EXPECT_EQ(std::memcmp(a.data(), b.data(), sizeof(float) * 36), 0);
}

TEST(TransposeTest, UndersizedArraysStopBeforeAnythingIsWritten) {
    const ScalarTransposer<float> t(3, 5);
    std::vector<float> src(14), dst(15, 1.0f), short_dst(14, 1.0f);
    // A source of 14 is one short of 3*5, and the message gives both counts. The next check shows
    // dst untouched.
    test::expect_panic([&] { t.transpose(src, dst); }, "transpose source has 14 elements, but 15 are required");
    EXPECT_EQ(dst, std::vector<float>(15, 1.0f));
    std::vector<float> full(15);
    test::expect_panic([&] { t.transpose(full, short_dst); },
                       "transpose destination has 14 elements, but 15 are required");
    const auto avx_or_scalar = make_transposer(3, 5);
    test::expect_panic([&] { avx_or_scalar->transpose(src, dst); },
                       "transpose source has 14 elements, but 15 are required");
    // 2^33 · 2^33 = 2^66 does not fit in 64 bits, so the size check panics on the overflow before
    // it compares any lengths.
    const ScalarTransposer<float> huge(std::uint64_t{1} << 33, std::uint64_t{1} << 33);
    test::expect_panic([&] { huge.transpose(full, dst); }, "validated transpose dimensions must not overflow");
}

}  // namespace
}  // namespace kelto
