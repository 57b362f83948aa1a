// The identity executor, the shared check order, and the normalisation
// wrapper around a plain O(N^2) executor.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "identity.h"
#include "reference.h"
#include "scaling_wrapper.h"

namespace {

using kelto::DctError;
using kelto::ExecutorHandle;
using kelto::InputCorrection;
using kelto::Scaling;
using kelto::Status;
using kelto::TransformKind;

// Direct evaluation of a few kinds, with a scratch requirement so that the
// scratch checks show.
template <class T>
class DirectExecutor final : public kelto::DctExecutor<T> {
public:
    DirectExecutor(TransformKind kind, std::uint64_t n) : kind_(kind), n_(n) {}
    // Validates first, then transforms each n_-long block. Passing the same subspan as input and
    // output works because run copies the input before writing. With n_ = 0 the loop would never
    // advance, so callers rely on the check returning first.
    Status execute_with_scratch(std::span<T> buffer, std::span<T> scratch) const override {
        if (auto r = kelto::check_in_place(buffer.size(), n_, scratch.size(), scratch_length()); !r) return r;
        for (std::size_t b = 0; b < buffer.size(); b += n_) run(buffer.subspan(b, n_), buffer.subspan(b, n_));
        return {};
    }
    // The shared check rejects a bad multiple on either side, then unequal sizes, then short
    // scratch, before any block is touched.
    Status execute_out_of_place_with_scratch(std::span<const T> in, std::span<T> out,
                                             std::span<T> scratch) const override {
        if (auto r = kelto::check_out_of_place(in.size(), out.size(), n_, scratch.size(), scratch_length()); !r)
            return r;
        for (std::size_t b = 0; b < in.size(); b += n_) run(in.subspan(b, n_), out.subspan(b, n_));
        return {};
    }
    std::uint64_t length() const override { return n_; }
    std::uint64_t scratch_length() const override { return 3; }

private:
    // Evaluates each output as a direct O(N^2) sum in long double. DCT-III halves the first input.
    // DST-III halves the last input and flips its sign on odd k. Every kind without its own case
    // falls through to the DCT-IV sum.
    void run(std::span<const T> x, std::span<T> y) const {
        // Copying x into v before anything is written keeps in-place calls correct when x and y
        // alias, and r holds the results until the end.
        std::vector<long double> v(x.begin(), x.end()), r(n_);
        const long double pi = kelto::test::kPi;
        const long double n = n_;
        for (std::uint64_t k = 0; k < n_; ++k) {
            long double s = 0;
            for (std::uint64_t j = 0; j < n_; ++j) {
                switch (kind_) {
                    case TransformKind::Dct2: s += v[j] * std::cos(pi * (2 * j + 1) * k / (2 * n)); break;
                    case TransformKind::Dct3:
                        s += j == 0 ? v[0] / 2 : v[j] * std::cos(pi * j * (2 * k + 1) / (2 * n));
                        break;
                    case TransformKind::Dst3:
                        s += j == n_ - 1 ? (k % 2 ? -v[j] : v[j]) / 2 : v[j] * std::sin(pi * (j + 1) * (2 * k + 1) / (2 * n));
                        break;
                    default: s += v[j] * std::cos(pi * (2 * j + 1) * (2 * k + 1) / (4 * n)); break;  // DCT-IV
                }
            }
            r[k] = s;
        }
        // Narrowing to T happens only here, so rounding to float occurs once per output.
        for (std::uint64_t k = 0; k < n_; ++k) y[k] = static_cast<T>(r[k]);
    }
    TransformKind kind_;
    std::uint64_t n_;
};

template <class T>
ExecutorHandle<T> direct(TransformKind kind, std::uint64_t n) {
    // The handle points to a const executor, matching the const execute methods.
    return std::make_shared<const DirectExecutor<T>>(kind, n);
}

template <class T>
ExecutorHandle<T> wrapped(TransformKind kind, std::uint64_t n, Scaling s) {
    // Each call wraps a fresh direct executor, so the tests share no state.
    auto r = kelto::wrap_scaling<T>(direct<T>(kind, n), kind, s);
    EXPECT_TRUE(r.has_value());
    return *r;
}

// Identity has length 1, so any buffer length is a valid multiple. The copy must keep the sign bit
// of -0.0, which an equality check alone would not catch.
TEST(Identity, CopiesAndChecksOnlyMatchingLengths) {
    kelto::Identity<double> id;
    std::vector<double> x{1, -0.0, 3, 4, 5}, y(5), short_out(4);
    EXPECT_TRUE(id.execute(x).has_value());
    EXPECT_EQ(x, (std::vector<double>{1, -0.0, 3, 4, 5}));
    EXPECT_TRUE(std::signbit(x[1]));
    EXPECT_TRUE(id.execute_out_of_place(x, y).has_value());
    EXPECT_EQ(y, x);
    EXPECT_EQ(id.execute_out_of_place(x, short_out).error(), DctError::out_of_place_size_doesnt_match(5, 4));
    EXPECT_EQ(id.length(), 1u);
    EXPECT_EQ(id.scratch_length(), 0u);
}

// Order of checks: a bad multiple is reported before scratch, and, out of place, before a size
// mismatch. Scratch is checked last.
TEST(CheckOrder, MultipleThenSizesThenScratch) {
    const std::uint64_t n = 4;
    auto exec = direct<double>(TransformKind::Dct2, n);
    std::vector<double> odd(2 * n + 1), two(2 * n), one(n), odd_one(n + 1), scratch(2), enough(3);
    // The multiple check comes before the scratch check.
    EXPECT_EQ(exec->execute_with_scratch(odd, scratch).error(), DctError::invalid_size_multiplier(2 * n + 1, n));
    // The size is a valid multiple, so the scratch check fires; the error gives the required
    // length (3) first and the supplied length (2) second.
    EXPECT_EQ(exec->execute_with_scratch(two, scratch).error(), DctError::invalid_scratch_size(3, 2));
    EXPECT_TRUE(exec->execute_with_scratch(two, enough).has_value());
    EXPECT_EQ(exec->execute_out_of_place_with_scratch(two, one, scratch).error(),
              DctError::out_of_place_size_doesnt_match(2 * n, n));
    // Sizes 9 and 5 both differ and fail the multiple check, and the multiple error wins.
    EXPECT_EQ(exec->execute_out_of_place_with_scratch(odd, odd_one, scratch).error(),
              DctError::invalid_size_multiplier(2 * n + 1, n));
    // The output's length is checked as a multiple too, not only the input's.
    EXPECT_EQ(exec->execute_out_of_place_with_scratch(two, odd, scratch).error(),
              DctError::invalid_size_multiplier(2 * n + 1, n));
    // An empty buffer is zero blocks, so the call succeeds without doing anything. execute takes
    // no scratch argument even though scratch_length is 3.
    std::vector<double> empty;
    EXPECT_TRUE(exec->execute(empty).has_value());
}

// With None there is nothing to apply, so the same pointer comes back and no wrapper is added.
TEST(WrapScaling, NoneReturnsTheExecutorItself) {
    auto inner = direct<double>(TransformKind::Dct2, 8);
    auto r = kelto::wrap_scaling<double>(inner, TransformKind::Dct2, Scaling::None);
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ(r->get(), inner.get());
}

// Ortho refuses these lengths when wrapping, not later when executing.
TEST(WrapScaling, OrthoRefusesZeroLengthAndOnePointDct1) {
    EXPECT_EQ(kelto::wrap_scaling<double>(direct<double>(TransformKind::Dct2, 0), TransformKind::Dct2, Scaling::Ortho)
                  .error(),
              DctError::zero_sized_dct());
    EXPECT_EQ(kelto::wrap_scaling<float>(direct<float>(TransformKind::Dct1, 1), TransformKind::Dct1, Scaling::Ortho)
                  .error(),
              DctError::minimum_points(2, "DCT-I"));
}

// Each row fixes the overall factor, which output ends get an extra factor, and which input gets a
// correction. The denominators follow the kind: DST-I at n = 5 uses 2/6, DCT-V at n = 6 uses
// 2/5.5, and DST-V at n = 6 uses 2/6.5.
TEST(WrapScaling, FactorsAndCorrectionsFollowTheKind) {
    struct Case {
        TransformKind kind;
        std::uint64_t n;
        double overall;
        bool first, last;
        InputCorrection correction;
    };
    const Case cases[] = {
        {TransformKind::Dct1, 5, std::sqrt(1.0 / 8.0), true, true, InputCorrection::BothEnds},
        {TransformKind::Dst1, 5, std::sqrt(2.0 / 6.0), false, false, InputCorrection::None},
        {TransformKind::Dct2, 4, std::sqrt(0.5), true, false, InputCorrection::None},
        {TransformKind::Dct3, 6, std::sqrt(2.0 / 6.0), false, false, InputCorrection::FirstInput},
        {TransformKind::Dst2, 6, std::sqrt(2.0 / 6.0), false, true, InputCorrection::None},
        {TransformKind::Dst3, 6, std::sqrt(2.0 / 6.0), false, false, InputCorrection::LastInput},
        {TransformKind::Dct5, 6, std::sqrt(2.0 / 5.5), true, false, InputCorrection::FirstInput},
        {TransformKind::Dst5, 6, std::sqrt(2.0 / 6.5), false, false, InputCorrection::None},
        {TransformKind::Dct6, 6, std::sqrt(2.0 / 5.5), true, false, InputCorrection::LastInput},
        {TransformKind::Dct7, 6, std::sqrt(2.0 / 5.5), false, true, InputCorrection::FirstInput},
        {TransformKind::Dct8, 6, std::sqrt(2.0 / 6.5), false, false, InputCorrection::None},
        {TransformKind::Dst8, 6, std::sqrt(2.0 / 5.5), false, true, InputCorrection::LastInput},
    };
    for (const auto& c : cases) {
        auto h = kelto::wrap_scaling<double>(direct<double>(c.kind, c.n), c.kind, Scaling::Ortho);
        ASSERT_TRUE(h.has_value());
        // factors() is reached only through the concrete wrapper type, so a null result means
        // Ortho did not produce a ScalingWrapper.
        auto w = dynamic_cast<const kelto::ScalingWrapper<double>*>(h->get());
        ASSERT_NE(w, nullptr);
        // The comparison is exact, so the wrapper must give the same bits as std::sqrt of the same
        // quotient.
        EXPECT_EQ(w->factors().overall, c.overall) << static_cast<int>(c.kind);
        EXPECT_EQ(w->factors().scale_first, c.first);
        EXPECT_EQ(w->factors().scale_last, c.last);
        EXPECT_EQ(w->factors().correction, c.correction);
    }
}

// The float and double constants are pinned bit for bit, so any change in how they are computed
// shows up here.
TEST(WrapScaling, ConstantsHaveTheirExactBits) {
    auto h = kelto::wrap_scaling<float>(direct<float>(TransformKind::Dct1, 5), TransformKind::Dct1, Scaling::Ortho);
    auto w = dynamic_cast<const kelto::ScalingWrapper<float>*>(h->get());
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(std::bit_cast<std::uint32_t>(w->factors().first_factor), 0x3F3504F3u);
    EXPECT_EQ(std::bit_cast<std::uint32_t>(w->factors().correction_coefficient), 0x3ED413CDu);
    auto h3 = kelto::wrap_scaling<double>(direct<double>(TransformKind::Dct3, 5), TransformKind::Dct3, Scaling::Ortho);
    auto w3 = dynamic_cast<const kelto::ScalingWrapper<double>*>(h3->get());
    EXPECT_EQ(std::bit_cast<std::uint64_t>(w3->factors().correction_coefficient), 0x3FCA827999FCEF34ull);
    EXPECT_EQ(std::bit_cast<std::uint64_t>(w3->factors().first_factor), 0x3FE6A09E667F3BCDull);
}

// The orthonormal DCT-II/DCT-III pair and the DST-III correction, checked on
// the values: Q^T Q = I for DCT-II ortho, DCT-III ortho inverts it.
TEST(WrapScaling, OrthoDct2IsOrthonormalAndDct3InvertsIt) {
    // Each unit vector e_i yields column i of the orthonormal DCT-II matrix, and each column must
    // have norm 1. Running the ortho DCT-III in place must return e_i. n = 1 covers the
    // single-point edge.
    for (std::uint64_t n : {1u, 2u, 5u, 8u}) {
        auto fwd = wrapped<double>(TransformKind::Dct2, n, Scaling::Ortho);
        auto inv = wrapped<double>(TransformKind::Dct3, n, Scaling::Ortho);
        for (std::uint64_t i = 0; i < n; ++i) {
            std::vector<double> e(n, 0.0);
            e[i] = 1.0;
            std::vector<double> col(n);
            ASSERT_TRUE(fwd->execute_out_of_place(e, col).has_value());
            double norm = 0;
            for (double v : col) norm += v * v;
            EXPECT_NEAR(norm, 1.0, 1e-14);
            ASSERT_TRUE(inv->execute(col).has_value());
            for (std::uint64_t j = 0; j < n; ++j) EXPECT_NEAR(col[j], e[j], 1e-14);
        }
    }
}

// Scale must multiply every DCT-II output by exactly 0.5 at n = 8, compared bit for bit against
// the unscaled executor.
TEST(WrapScaling, ScaleMultipliesEveryOutputAndBatchesMatchSingleCalls) {
    auto plain = direct<double>(TransformKind::Dct2, 8);
    auto scaled = wrapped<double>(TransformKind::Dct2, 8, Scaling::Scale);
    auto x = kelto::test::random_signal<double>(8);
    std::vector<double> a(8), b(8);
    ASSERT_TRUE(plain->execute_out_of_place(x, a).has_value());
    ASSERT_TRUE(scaled->execute_out_of_place(x, b).has_value());
    for (int k = 0; k < 8; ++k) EXPECT_EQ(b[k], a[k] * 0.5);

    // Three blocks of 6, run in place and out of place, must equal each block run alone, bit for
    // bit. Because DCT-III and DST-III carry input corrections, this shows each correction reads
    // the ends of its own block.
    for (TransformKind kind : {TransformKind::Dct2, TransformKind::Dct3, TransformKind::Dst3}) {
        auto w = wrapped<double>(kind, 6, Scaling::Ortho);
        auto batch = kelto::test::random_signal<double>(18, 3);
        std::vector<double> in_place = batch, out(18);
        ASSERT_TRUE(w->execute(in_place).has_value());
        ASSERT_TRUE(w->execute_out_of_place(batch, out).has_value());
        for (int blk = 0; blk < 3; ++blk) {
            std::vector<double> one(batch.begin() + 6 * blk, batch.begin() + 6 * blk + 6);
            ASSERT_TRUE(w->execute(one).has_value());
            for (int j = 0; j < 6; ++j) {
                EXPECT_EQ(in_place[6 * blk + j], one[j]);
                EXPECT_EQ(out[6 * blk + j], one[j]);
            }
        }
    }
}

// With n = 4, the ortho DST-III adds c times the last input to even outputs and subtracts it from
// odd ones, then multiplies by sqrt(2/n). Exact equality fixes that order: correction first,
// factor second.
TEST(WrapScaling, Dst3OrthoAddsAlternatingCorrection) {
    const std::uint64_t n = 4;
    auto plain = direct<double>(TransformKind::Dst3, n);
    auto w = wrapped<double>(TransformKind::Dst3, n, Scaling::Ortho);
    std::vector<double> x{0.25, -1, 0.5, 2}, a(n), b(n);
    ASSERT_TRUE(plain->execute_out_of_place(x, a).has_value());
    ASSERT_TRUE(w->execute_out_of_place(x, b).has_value());
    const double c = 0.20710678118654757, f = std::sqrt(2.0 / n);
    for (std::uint64_t j = 0; j < n; ++j) EXPECT_EQ(b[j], (j % 2 ? a[j] - c * x[3] : a[j] + c * x[3]) * f);
}

// The wrapper reports out-of-place size mismatches and bad multiples itself. The inner executor's
// scratch requirement of 3 passes through unchanged, for both the plain DCT-II wrapper and the
// DCT-III one with its input correction.
TEST(WrapScaling, WrapperChecksOutOfPlaceSizesAndPassesInnerErrors) {
    auto w = wrapped<double>(TransformKind::Dct2, 4, Scaling::Ortho);
    std::vector<double> in(8), out(4), scratch(2);
    EXPECT_EQ(w->execute_out_of_place(in, out).error(), DctError::out_of_place_size_doesnt_match(8, 4));
    std::vector<double> nine(9);
    EXPECT_EQ(w->execute(nine).error(), DctError::invalid_size_multiplier(9, 4));
    EXPECT_EQ(w->execute_with_scratch(in, scratch).error(), DctError::invalid_scratch_size(3, 2));
    auto w3 = wrapped<double>(TransformKind::Dct3, 4, Scaling::Ortho);
    EXPECT_EQ(w3->execute_with_scratch(in, scratch).error(), DctError::invalid_scratch_size(3, 2));
    EXPECT_EQ(w3->execute(nine).error(), DctError::invalid_size_multiplier(9, 4));
}

}  // namespace
