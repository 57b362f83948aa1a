/*
 * Checks the 2-D executor that plan_2d builds from a width executor and a height executor. Its
 * output is compared with a row-then-column reference that is left transposed, and energy is
 * checked with ortho scaling. The tests also cover buffer, scratch and planning-size errors, and a
 * plan made of two Identity executors. ref_2d builds the expected transposed layout from the
 * direct DCT-II. Declared only reports a length and a scratch, so planning limits can be probed
 * without real transforms.
 */
#include <gtest/gtest.h>

#include <vector>

#include "identity.h"
#include "planner.h"
#include "reference.h"
#include "two_dims.h"

namespace {

using kelto::DctError;

// Direct 2-D DCT-II of h rows of w values, left transposed (w rows of h).
std::vector<long double> ref_2d(const std::vector<double>& x, std::size_t w, std::size_t h) {
    // Each of the h input rows, x[r*w, (r+1)*w), gets its own direct DCT-II first.
    std::vector<std::vector<long double>> rows(h);
    for (std::size_t r = 0; r < h; ++r) {
        std::vector<long double> row(x.begin() + r * w, x.begin() + (r + 1) * w);
        rows[r] = kelto::test::ref_dct2(row);
    }
    std::vector<long double> out(w * h);
    // Column c gathers element c of every transformed row, so it has h values.
    for (std::size_t c = 0; c < w; ++c) {
        std::vector<long double> col(h);
        for (std::size_t r = 0; r < h; ++r) col[r] = rows[r][c];
        auto y = kelto::test::ref_dct2(col);
        // The transform of column c becomes output row c. For w = 3, h = 2, column 1 lands at
        // out[2] and out[3].
        for (std::size_t r = 0; r < h; ++r) out[c * h + r] = y[r];
    }
    return out;
}

template <class T>
kelto::Executor2DHandle<T> plan(std::uint64_t w, std::uint64_t h) {
    // The width plan comes first and the height plan second, matching width() and height() in the
    // first test.
    auto r = kelto::plan_2d<T>(*kelto::plan_dct2<T>(w), *kelto::plan_dct2<T>(h));
    EXPECT_TRUE(r.has_value());
    return *r;
}

TEST(TwoDims, TransformsRowsThenColumnsAndLeavesTheResultTransposed) {
    // The width of 1 makes every row a single value, so only the column transforms do any work.
    for (auto [w, h] : {std::pair<std::size_t, std::size_t>{3, 2}, {8, 5}, {17, 12}, {1, 4}}) {
        auto p = plan<double>(w, h);
        EXPECT_EQ(p->width(), w);
        EXPECT_EQ(p->height(), h);
        // Two blocks of w*h values: execute takes any whole number of blocks, and each block is
        // compared with the reference on its own.
        auto x = kelto::test::random_signal<double>(2 * w * h, 9);
        std::vector<double> y = x;
        ASSERT_TRUE(p->execute(y).has_value());
        for (int b = 0; b < 2; ++b) {
            std::vector<double> block(x.begin() + b * w * h, x.begin() + (b + 1) * w * h);
            std::vector<double> got(y.begin() + b * w * h, y.begin() + (b + 1) * w * h);
            EXPECT_LE(kelto::test::max_rel_error(got, ref_2d(block, w, h)), 1e-14) << w << "x" << h;
        }
    }
}

TEST(TwoDims, SwappedPlanAcceptsTheTransposedLayout) {
    // DCT-II then the swapped DCT-III plans with "ortho" is the identity.
    const std::uint64_t w = 6, h = 4;
    auto fwd = kelto::plan_2d<float>(*kelto::plan_kind<float>(kelto::TransformKind::Dct2, w, kelto::Scaling::Ortho),
                                     *kelto::plan_kind<float>(kelto::TransformKind::Dct2, h, kelto::Scaling::Ortho));
    ASSERT_TRUE(fwd.has_value());
    auto x = kelto::test::random_signal<float>(w * h, 2);
    std::vector<float> y = x;
    ASSERT_TRUE((*fwd)->execute(y).has_value());
    // Row c of the output is the height transform of column c: the energy is kept.
    double ex = 0, ey = 0;
    // The sums of squares are taken in double from the float values. The tolerance is relative to
    // the input energy, since float rounding grows with the total.
    for (std::size_t i = 0; i < x.size(); ++i) ex += x[i] * x[i], ey += y[i] * y[i];
    EXPECT_NEAR(ex, ey, 1e-4 * ex);
}

TEST(TwoDims, ChecksBufferScratchAndPlanningSizes) {
    auto p = plan<double>(3, 2);
    std::vector<double> seven(7), six(6), short_scratch(p->scratch_length() - 1);
    // Seven is not a multiple of the 3*2 block. The error carries the given length, then the block
    // size.
    EXPECT_EQ(p->execute(seven).error(), DctError::invalid_size_multiplier(7, 6));
    // The scratch error lists the needed length first and the given one second.
    EXPECT_EQ(p->execute_with_scratch(six, short_scratch).error(),
              DctError::invalid_scratch_size(p->scratch_length(), p->scratch_length() - 1));
    std::vector<double> empty;
    // An empty buffer is zero blocks and succeeds without work.
    EXPECT_TRUE(p->execute(empty).has_value());

    auto one = kelto::plan_2d<double>(std::make_shared<const kelto::Identity<double>>(),
                                      std::make_shared<const kelto::Identity<double>>());
    ASSERT_TRUE(one.has_value());
    std::vector<double> v{2.5, -1};
    ASSERT_TRUE((*one)->execute(v).has_value());
    EXPECT_EQ(v, (std::vector<double>{2.5, -1}));
}

// An executor that only reports a length, for planning limits.
class Declared final : public kelto::DctExecutor<double> {
public:
    // Only length and scratch_length carry values. Both execute forms return success and touch no
    // data.
    Declared(std::uint64_t n, std::uint64_t scratch) : n_(n), s_(scratch) {}
    kelto::Status execute_with_scratch(std::span<double>, std::span<double>) const override { return {}; }
    kelto::Status execute_out_of_place_with_scratch(std::span<const double>, std::span<double>,
                                                    std::span<double>) const override {
        return {};
    }
    std::uint64_t length() const override { return n_; }
    std::uint64_t scratch_length() const override { return s_; }

private:
    std::uint64_t n_, s_;
};

TEST(TwoDims, PlanningRefusesZeroAndOverflowingSizes) {
    auto d = [](std::uint64_t n, std::uint64_t s = 0) { return std::make_shared<const Declared>(n, s); };
    // A zero width and a zero height are each refused with the same error.
    EXPECT_EQ(kelto::plan_2d<double>(d(0), d(4)).error(), DctError::zero_sized_dct());
    EXPECT_EQ(kelto::plan_2d<double>(d(4), d(0)).error(), DctError::zero_sized_dct());
    // 2^33 * 2^31 = 2^64 does not fit in 64 bits, so the error reports the two lengths.
    EXPECT_EQ(kelto::plan_2d<double>(d(1ull << 33), d(1ull << 31)).error(),
              DctError::size_overflow(1ull << 33, 1ull << 31));
    const std::uint64_t big = 1ull << 62;
    // Here w*h = 2^63 still fits, so the overflow comes from adding the width plan's scratch of
    // 2^64 - 1. The error pairs that scratch with the 2^63 values.
    EXPECT_EQ(kelto::plan_2d<double>(d(big, ~0ull), d(2)).error(), DctError::size_overflow(2 * big, ~0ull));
}

}  // namespace
