// Exact behaviour of the normalisation wrapper and the 2-D executor around a
// pass-through inner executor: the order of the correction, factor and
// end-factor steps bit for bit, the order of the argument checks, and the
// scratch allocation that fails before any argument is looked at.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "butterfly_checks.h"
#include "executor.h"
#include "inner_executors.h"
#include "planner.h"
#include "scaling_wrapper.h"
#include "two_dims.h"

namespace {

using kelto::DctError;
using kelto::ExecutorHandle;
using kelto::Scaling;
using kelto::Status;
using kelto::TransformKind;

using kelto::test::bits_of;
using kelto::test::pass_through;

// The ortho result of one block of the identity transform, step by step in T:
// correction, overall factor, first-output factor, last-output factor.
enum class Correction { None, First, Last, Both };

// Builds the expected ortho output for one block in T, one rounding per step, so the wrapper must
// match it bit for bit. Every correction reads the untouched input x and never the partly
// rewritten y. With Correction::First and n = 7, each y[j] becomes (x[j] + half_c * x[0]) * fac.
// Only afterwards are y[0] and y[6] multiplied by end, when their flags are set.
template <class T>
std::vector<T> ortho_of_identity(const std::vector<T>& x, Correction corr, double overall, bool first, bool last) {
    const std::size_t n = x.size();
    // The constants are written as double literals and each is rounded to T once here. A float run
    // therefore uses float constants, not double products rounded at the end.
    const T half_c = static_cast<T>(0.20710678118654757);
    const T c = static_cast<T>(0.41421356237309515);
    const T fac = static_cast<T>(overall);
    const T end = static_cast<T>(0.7071067811865476);
    std::vector<T> y = x;
    for (std::size_t j = 0; j < n; ++j) {
        switch (corr) {
            case Correction::None: break;
            case Correction::First: y[j] = y[j] + half_c * x[0]; break;
            case Correction::Last:
                // Sign alternates with output parity. For n = 7, half_c * x[6] is added at j = 0,
                // 2, 4, 6 and subtracted at j = 1, 3, 5.
                y[j] = j % 2 == 0 ? y[j] + half_c * x[n - 1] : y[j] - half_c * x[n - 1];
                break;
            case Correction::Both: {
                // The grouping is pinned. The alternating last-input term is formed first, then
                // the first-input term is added to it, and only then is the sum added to y[j]. It
                // uses c, not half_c. Another order would change rounding in the low bits.
                const T s = (j % 2 == 0 ? c * x[n - 1] : -(c * x[n - 1])) + c * x[0];
                y[j] = s + y[j];
                break;
            }
        }
        // The overall factor multiplies each element after its correction, never before.
        y[j] = y[j] * fac;
    }
    // The end factors come after the overall factor. When n is 1 and both flags are set, the
    // single element is multiplied by end twice.
    if (first) y[0] = y[0] * end;
    if (last) y[n - 1] = y[n - 1] * end;
    return y;
}

// Empty typed fixture, so every CoreFidelity test runs once with float and once with double.
template <class T>
class CoreFidelity : public ::testing::Test {};
using Precisions = ::testing::Types<float, double>;
TYPED_TEST_SUITE(CoreFidelity, Precisions);

// Magnitudes far apart, so that any other grouping of the sums changes bits.
template <class T>
std::vector<T> mixed_block(std::size_t n, int seed) {
    // Magnitudes cycle through 1e6, 1e-3 and 1 by i % 3. The sine varies the signs and sizes
    // within each class.
    std::vector<T> x(n);
    for (std::size_t i = 0; i < n; ++i) {
        const double m = (i % 3 == 0) ? 1e6 : (i % 3 == 1 ? 1e-3 : 1.0);
        x[i] = static_cast<T>(m * std::sin(1.7 * static_cast<double>(i + 1) + seed));
    }
    // The two end values, which the corrections read, depend on seed, so two blocks built with
    // different seeds get different corrections. Seed 0 gives 12345.678 and -0.0031415. Seed 3
    // gives 12348.678 and -0.012566.
    x[0] = static_cast<T>(12345.678 + seed);
    x[n - 1] = static_cast<T>(-0.0031415 * (seed + 1));
    return x;
}

// Each case gives, for one kind at n = 7, the correction it expects, the overall factor, and
// whether the first and last outputs take the end factor. For example, Dct1 uses sqrt(1 / ((7 - 1)
// * 2)) = sqrt(1/12), and Dct2 uses sqrt(2/7).
TYPED_TEST(CoreFidelity, OrthoStepsRunInTheirOrderInEveryOperation) {
    using T = TypeParam;
    constexpr std::size_t n = 7;
    const double nd = static_cast<double>(n);
    struct Case {
        TransformKind kind;
        Correction corr;
        double overall;
        bool first, last;
    };
    const Case cases[] = {
        {TransformKind::Dct1, Correction::Both, std::sqrt(1.0 / ((nd - 1.0) * 2.0)), true, true},
        {TransformKind::Dct2, Correction::None, std::sqrt(2.0 / nd), true, false},
        {TransformKind::Dct3, Correction::First, std::sqrt(2.0 / nd), false, false},
        {TransformKind::Dst3, Correction::Last, std::sqrt(2.0 / nd), false, false},
        {TransformKind::Dct5, Correction::First, std::sqrt(2.0 / (nd - 0.5)), true, false},
        {TransformKind::Dct6, Correction::Last, std::sqrt(2.0 / (nd - 0.5)), true, false},
        {TransformKind::Dct7, Correction::First, std::sqrt(2.0 / (nd - 0.5)), false, true},
        {TransformKind::Dst8, Correction::Last, std::sqrt(2.0 / (nd - 0.5)), false, true},
        {TransformKind::Dst1, Correction::None, std::sqrt(2.0 / (nd + 1.0)), false, false},
    };
    const std::vector<T> a = mixed_block<T>(n, 0);
    const std::vector<T> b = mixed_block<T>(n, 3);
    // Two blocks of 7 are run as one batch of 14. The expected result is built block by block, so
    // the wrapper must treat each block on its own.
    std::vector<T> two(a);
    two.insert(two.end(), b.begin(), b.end());

    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.kind));
        // The inner pass-through has length n and asks for 2 scratch elements. That is why the
        // scratch vector below holds exactly 2.
        auto h = kelto::wrap_scaling<T>(pass_through<T>(n, 2), c.kind, Scaling::Ortho);
        ASSERT_TRUE(h.has_value());
        const auto& w = **h;
        std::vector<T> expected = ortho_of_identity(a, c.corr, c.overall, c.first, c.last);
        const std::vector<T> expected_b = ortho_of_identity(b, c.corr, c.overall, c.first, c.last);
        expected.insert(expected.end(), expected_b.begin(), expected_b.end());

        std::vector<T> in_place = two;
        ASSERT_TRUE(w.execute(in_place).has_value());
        std::vector<T> with_scratch = two;
        // The scratch is prefilled with 99, so any result that depended on leftover scratch
        // contents would differ from the expected bits.
        std::vector<T> scratch(2, T(99));
        ASSERT_TRUE(w.execute_with_scratch(with_scratch, scratch).has_value());
        // Outputs are prefilled with -1, so any element the wrapper fails to write shows up as a
        // mismatch.
        std::vector<T> out(2 * n, T(-1));
        ASSERT_TRUE(w.execute_out_of_place(two, out).has_value());
        std::vector<T> out_scratch(2 * n, T(-1));
        ASSERT_TRUE(w.execute_out_of_place_with_scratch(two, out_scratch, scratch).has_value());
        // All four entry points must give identical bits at every one of the 14 positions.
        for (std::size_t j = 0; j < 2 * n; ++j) {
            EXPECT_EQ(bits_of(in_place[j]), bits_of(expected[j])) << "in place, j=" << j;
            EXPECT_EQ(bits_of(with_scratch[j]), bits_of(expected[j])) << "with scratch, j=" << j;
            EXPECT_EQ(bits_of(out[j]), bits_of(expected[j])) << "out of place, j=" << j;
            EXPECT_EQ(bits_of(out_scratch[j]), bits_of(expected[j])) << "out of place with scratch, j=" << j;
        }
    }
}

// For n = 1 to 300, the stored factor must equal sqrt computed in double and rounded to T once.
// For float this can differ from a sqrt taken in float. At n = 1, Dct5 gives sqrt(2 / 0.5) = 2.
TYPED_TEST(CoreFidelity, FactorsAreComputedInDoubleAndRoundedOnce) {
    using T = TypeParam;
    for (std::uint64_t n = 1; n <= 300; ++n) {
        const double nd = static_cast<double>(n);
        auto scale = kelto::wrap_scaling<T>(pass_through<T>(n), TransformKind::Dct4, Scaling::Scale);
        auto ortho = kelto::wrap_scaling<T>(pass_through<T>(n), TransformKind::Dct5, Scaling::Ortho);
        ASSERT_TRUE(scale.has_value() && ortho.has_value());
        // The downcast reaches factors(). A null pointer would mean wrap_scaling returned some
        // other executor type.
        auto ws = dynamic_cast<const kelto::ScalingWrapper<T>*>(scale->get());
        auto wo = dynamic_cast<const kelto::ScalingWrapper<T>*>(ortho->get());
        ASSERT_NE(ws, nullptr);
        ASSERT_NE(wo, nullptr);
        EXPECT_EQ(bits_of(ws->factors().overall), bits_of(static_cast<T>(std::sqrt(2.0 / nd)))) << n;
        // Scaling::Scale has neither end factor nor input correction, only the overall factor.
        EXPECT_FALSE(ws->factors().scale_first || ws->factors().scale_last);
        EXPECT_EQ(ws->factors().correction, kelto::InputCorrection::None);
        EXPECT_EQ(bits_of(wo->factors().overall), bits_of(static_cast<T>(std::sqrt(2.0 / (nd - 0.5))))) << n;
    }
}

// Here n = 4 and the inner scratch need s = 3. Each expectation feeds two faults at once and
// checks which one is reported, so the check order is fixed.
TYPED_TEST(CoreFidelity, WrapperChecksComeInTheirOrderAndWriteNothing) {
    using T = TypeParam;
    constexpr std::uint64_t n = 4;
    constexpr std::uint64_t s = 3;
    for (TransformKind kind : {TransformKind::Dct2, TransformKind::Dct3, TransformKind::Dct1}) {
        SCOPED_TRACE(static_cast<int>(kind));
        auto h = kelto::wrap_scaling<T>(pass_through<T>(n, s), kind, Scaling::Ortho);
        ASSERT_TRUE(h.has_value());
        const auto& w = **h;
        std::vector<T> odd(2 * n + 1, T(1.5));
        std::vector<T> short_scratch(s - 1);
        // A 9-element buffer and a 2-element scratch are both wrong, but the size-multiplier error
        // is reported. The size check therefore comes before the scratch check.
        EXPECT_EQ(w.execute_with_scratch(odd, short_scratch).error(), DctError::invalid_size_multiplier(2 * n + 1, n));
        std::vector<T> block(2 * n, T(1.5));
        // With a valid 8-element buffer, the short scratch is reported, and the buffer keeps every
        // 1.5.
        EXPECT_EQ(w.execute_with_scratch(block, short_scratch).error(), DctError::invalid_scratch_size(s, s - 1));
        for (T v : block) EXPECT_EQ(v, T(1.5));

        std::vector<T> in2n(2 * n, T(2)), in2n1(2 * n + 1, T(2));
        std::vector<T> outn(n, T(7)), outn1(n + 1, T(7)), out2n1(2 * n + 1, T(7)), out2n(2 * n, T(7));
        // Input 8 and output 4 are each multiples of 4, so only the mismatch remains to be
        // reported.
        EXPECT_EQ(w.execute_out_of_place(in2n, outn).error(), DctError::out_of_place_size_doesnt_match(2 * n, n));
        // Input 9 and output 5 are both bad, and the input's multiplier error (9, 4) wins.
        // Together with the next line, this shows that the input multiple, then the output
        // multiple, are checked before the sizes are compared.
        EXPECT_EQ(w.execute_out_of_place(in2n1, outn1).error(), DctError::invalid_size_multiplier(2 * n + 1, n));
        EXPECT_EQ(w.execute_out_of_place(in2n, out2n1).error(), DctError::invalid_size_multiplier(2 * n + 1, n));
        // With sizes in order, the scratch check fails last, and the output keeps its 7s.
        EXPECT_EQ(w.execute_out_of_place_with_scratch(in2n, out2n, short_scratch).error(),
                  DctError::invalid_scratch_size(s, s - 1));
        for (T v : out2n) EXPECT_EQ(v, T(7));
        // An empty buffer holds zero blocks and succeeds in place and out of place.
        std::vector<T> empty;
        EXPECT_TRUE(w.execute(empty).has_value());
        EXPECT_TRUE(w.execute_out_of_place(std::span<const T>(empty), std::span<T>(empty)).has_value());
    }
}

// An inner scratch need of 2^62 cannot be allocated. The execute calls, which bring their own
// scratch, fail with out_of_memory(2^62) although 5 is not a multiple of 4. The allocation is
// therefore attempted before any size check, for both scalings.
TYPED_TEST(CoreFidelity, ScratchThatCannotBeAllocatedFailsBeforeAnyCheck) {
    using T = TypeParam;
    const std::uint64_t huge = std::uint64_t{1} << 62;
    for (Scaling scaling : {Scaling::Scale, Scaling::Ortho}) {
        auto h = kelto::wrap_scaling<T>(pass_through<T>(4, huge), TransformKind::Dct3, scaling);
        ASSERT_TRUE(h.has_value());
        std::vector<T> bad(5), out(3);
        EXPECT_EQ((*h)->execute(bad).error(), DctError::out_of_memory(huge));
        EXPECT_EQ((*h)->execute_out_of_place(std::span<const T>(bad), std::span<T>(out)).error(),
                  DctError::out_of_memory(huge));
    }
    // The 2-D executor has width 3 and height 2. Its scratch is the 6-element block plus the
    // larger inner need, here 2^62. A 7-element buffer still fails on allocation first.
    auto two = kelto::plan_2d<T>(pass_through<T>(3), pass_through<T>(2, huge));
    ASSERT_TRUE(two.has_value());
    EXPECT_EQ((*two)->scratch_length(), 6 + huge);
    std::vector<T> bad(7);
    EXPECT_EQ((*two)->execute(bad).error(), DctError::out_of_memory(6 + huge));
}

TYPED_TEST(CoreFidelity, TwoDimsSizesAndErrorPayloads) {
    using T = TypeParam;
    const std::uint64_t big = std::uint64_t{1} << 40;
    // 2^40 * 2^40 does not fit in 64 bits, so the planner reports both lengths.
    EXPECT_EQ(kelto::plan_2d<T>(pass_through<T>(big), pass_through<T>(big)).error(), DctError::size_overflow(big, big));
    const std::uint64_t block = std::uint64_t{1} << 62;
    const std::uint64_t need = std::uint64_t{3} << 62;
    // 2^31 * 2^31 = 2^62 fits as the block size. Adding the inner need of 3 * 2^62 reaches 2^64
    // and overflows, so the error carries the block size and the need.
    EXPECT_EQ(kelto::plan_2d<T>(pass_through<T>(std::uint64_t{1} << 31, need), pass_through<T>(std::uint64_t{1} << 31))
                  .error(),
              DctError::size_overflow(block, need));
    // A zero length on either side gives zero_sized_dct, even when the other side is large.
    EXPECT_EQ(kelto::plan_2d<T>(pass_through<T>(0), pass_through<T>(big)).error(), DctError::zero_sized_dct());
    EXPECT_EQ(kelto::plan_2d<T>(pass_through<T>(big), pass_through<T>(0)).error(), DctError::zero_sized_dct());

    // Larger of the two scratch needs, not the sum; the checks in their order.
    auto two = kelto::plan_2d<T>(pass_through<T>(3, 5), pass_through<T>(2, 4));
    ASSERT_TRUE(two.has_value());
    const auto& e = **two;
    EXPECT_EQ(e.width(), 3u);
    EXPECT_EQ(e.height(), 2u);
    // 6 + max(5, 4) = 11.
    EXPECT_EQ(e.scratch_length(), 6u + 5u);
    std::vector<T> buf7(7), short_scratch(10);
    // 7 is not a multiple of 6, and that error comes before the short scratch of 10.
    EXPECT_EQ(e.execute_with_scratch(buf7, short_scratch).error(), DctError::invalid_size_multiplier(7, 6));
    std::vector<T> buf(12);
    for (std::size_t i = 0; i < buf.size(); ++i) buf[i] = static_cast<T>(i);
    const std::vector<T> before = buf;
    // The 12-element buffer is valid, so the short scratch is reported and the buffer is left as
    // it was.
    EXPECT_EQ(e.execute_with_scratch(buf, short_scratch).error(), DctError::invalid_scratch_size(11, 10));
    EXPECT_EQ(buf, before);
    // Identity passes on both sides leave each block transposed: 3 rows of 2.
    std::vector<T> scratch(11);
    ASSERT_TRUE(e.execute_with_scratch(buf, scratch).has_value());
    // Each block of 6, read as 2 rows of 3, comes back as 3 rows of 2. 0 1 2 / 3 4 5 becomes 0 3 /
    // 1 4 / 2 5, and the second block does the same from 6.
    const std::vector<T> transposed = {0, 3, 1, 4, 2, 5, 6, 9, 7, 10, 8, 11};
    EXPECT_EQ(buf, transposed);
}

}  // namespace
