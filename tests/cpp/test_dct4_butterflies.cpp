// DCT-IV butterflies of odd length and the DCT-IV cells: values, batches and
// argument errors through the shared frame, the exact steps of length 3, the
// special cases of the middle value and of length 9, and cell sharing.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "dct4_cache.h"
#include "executor_contract.h"
#include "planner.h"
#include "reference.h"
#include "type4/butterfly_even.h"
#include "type4/butterfly_odd.h"
#include "type4/butterfly_pow2.h"
#include "trig.h"
#include "type4/radix5.h"

#include "cpu_features.h"

namespace kelto {
namespace {

template <class T>
class Dct4ButterflyTest : public ::testing::Test {};
using Precisions = ::testing::Types<float, double>;
TYPED_TEST_SUITE(Dct4ButterflyTest, Precisions);

// Returns the cached cell of length n. If the cache has none, it marks a failure and returns null.
template <class T>
ExecutorHandle<T> cached(std::uint64_t n) {
    auto c = dct4_cached<T>(n);
    EXPECT_TRUE(c.has_value()) << n;
    return c ? *c : nullptr;
}

// Every odd length up to 13; all of them are expected in the cache.
constexpr std::uint64_t kOdd[] = {1, 3, 5, 7, 9, 11, 13};

TYPED_TEST(Dct4ButterflyTest, OddLengthsMatchTheDirectSum) {
    using T = TypeParam;
    for (std::uint64_t n : kOdd) {
        auto ex = cached<T>(n);
        EXPECT_EQ(ex->scratch_length(), 0u);
        // Seven blocks: the grouped lanes and the single-block rest.
        test::check_transform<T>(ex, &test::ref_dct4<T>, static_cast<unsigned>(n));
        if (n > 1) test::check_argument_errors<T>(ex);  // every length is a multiple of 1
        // Seven blocks with seed 9 are run one at a time and then together, and the batched run
        // must give the same bits as the single runs.
        std::vector<T> x = test::random_signal<T>(7 * n, 9);
        std::vector<T> singles;
        for (std::size_t b = 0; b < 7; ++b) {
            std::vector<T> blk(x.begin() + b * n, x.begin() + (b + 1) * n);
            ASSERT_TRUE(ex->execute(blk));
            singles.insert(singles.end(), blk.begin(), blk.end());
        }
        ASSERT_TRUE(ex->execute(x));
        EXPECT_TRUE(test::same_bits(x, singles)) << n;
    }
}

TYPED_TEST(Dct4ButterflyTest, LengthOneScalesBySqrtHalf) {
    using T = TypeParam;
    auto ex = cached<T>(1);
    // Three blocks of length 1: each value times sqrt(1/2), compared exactly against the product
    // with the rounded constant.
    std::vector<T> x = {T(1), T(-2), T(0.5)};
    ASSERT_TRUE(ex->execute(x));
    const T h = T(0.7071067811865476);
    EXPECT_EQ(x, (std::vector<T>{h, T(-2) * h, T(0.5) * h}));
}

TYPED_TEST(Dct4ButterflyTest, SpecialInputs) {
    using T = TypeParam;
    const double h = std::sqrt(0.5);
    for (std::uint64_t n : kOdd) {
        auto ex = cached<T>(n);
        // m is the middle index, for example 4 for n = 9.
        const std::size_t m = (n - 1) / 2;
        // The middle value alone: sqrt(1/2) times +, -, -, +, +, ...
        std::vector<T> x(n, T(0));
        x[m] = T(1);
        ASSERT_TRUE(ex->execute(x));
        for (std::size_t k = 0; k < n; ++k) {
            // ((k + 1) / 2) % 2 gives the sign: k = 0 is +, k = 1 and 2 are -, and k = 3 and 4 are
            // +.
            const double sign = ((k + 1) / 2) % 2 == 0 ? 1.0 : -1.0;
            EXPECT_NEAR(double(x[k]), sign * h, test::tolerance<T>(n)) << n << " " << k;
        }
        test::check_twice_gives_half_length_times<T>(ex, 4);
    }
    // Length 9 with only the pair j = 3 set: the factor -1 and the dropped term.
    auto ex = cached<T>(9);
    std::vector<T> x(9, T(0));
    x[1] = T(1);
    // The expected values come from the direct sum, not from a closed form.
    const auto want = test::ref_dct4<T>(x);
    ASSERT_TRUE(ex->execute(x));
    for (std::size_t k = 0; k < 9; ++k) EXPECT_NEAR(double(x[k]), double(want[k]), test::tolerance<T>(9)) << k;
}

TYPED_TEST(Dct4ButterflyTest, LengthThreeStepByStep) {
    using T = TypeParam;
    const T h = T(0.7071067811865476), half = T(0.5), r3 = T(0.8660254037844386);
    auto x = test::random_signal<T>(3, 21);
    // Redoes the length-3 steps by hand. The outer pair's sum and difference and the middle value
    // are scaled by sqrt(1/2), then rotated with sqrt(3)/2 and 1/2. same_bits needs the butterfly
    // to do these operations in this order.
    const T s = (x[0] + x[2]) * h, d = (x[0] - x[2]) * h, m = x[1] * h;
    const T a = s * r3 + d * half, b = s * half - d * r3;
    const T p = a * half - m, q = b * r3;
    const std::vector<T> want = {a + m, p - q, p + q};
    ASSERT_TRUE(cached<T>(3)->execute(x));
    EXPECT_TRUE(test::same_bits(x, want));
}

TYPED_TEST(Dct4ButterflyTest, PowersOfTwo) {
    using T = TypeParam;
    for (std::uint64_t n : {2u, 4u, 8u, 16u}) {
        auto ex = cached<T>(n);
        EXPECT_EQ(ex->length(), n);
        EXPECT_EQ(ex->scratch_length(), 0u);
        test::check_transform<T>(ex, &test::ref_dct4<T>, static_cast<unsigned>(n));
        test::check_argument_errors<T>(ex);
        // Impulses at both ends.
        for (std::size_t at : {std::size_t(0), std::size_t(n - 1)}) {
            std::vector<T> x(n, T(0));
            x[at] = T(1);
            ASSERT_TRUE(ex->execute(x));
            for (std::size_t k = 0; k < n; ++k) {
                const double ang = M_PI * double(2 * k + 1) / double(4 * n);
                // An impulse at 0 gives cos((2k+1) pi / (4N)), and an impulse at N-1 gives (-1)^k
                // times the sine of the same angle. For N = 2 and k = 0 the angle is pi/8.
                const double want = at == 0 ? std::cos(ang) : (k % 2 == 0 ? 1.0 : -1.0) * std::sin(ang);
                EXPECT_NEAR(double(x[k]), want, test::tolerance<T>(n)) << n << " " << at << " " << k;
            }
        }
        // 24 is a multiple of 2, 4 and 8 but not of 16, so only the 16 cell refuses it, with the
        // buffer length and the cell length in the error.
        std::vector<T> x24(24, T(1));
        auto r = ex->execute(x24);
        EXPECT_EQ(bool(r), n != 16);
        if (!r) {
            EXPECT_EQ(r.error(), DctError::invalid_size_multiplier(24, 16));
        }
    }
    // Length 2: the table is sincospi(1/8) sine first; (1, 0) and (0, 1).
    auto two = dynamic_cast<const Dct4Butterfly2<T>*>(cached<T>(2).get());
    ASSERT_NE(two, nullptr);
    const SinCos<T> sc = sincospi(T(1) / T(8));
    EXPECT_EQ(two->twiddles()[0], sc.sin);
    EXPECT_EQ(two->twiddles()[1], sc.cos);
    // The first block (1, 0) gives (cos, sin) and the second (0, 1) gives (sin, -cos).
    std::vector<T> e = {T(1), T(0), T(0), T(1)};
    ASSERT_TRUE(two->execute(e));
    EXPECT_EQ(e, (std::vector<T>{sc.cos, sc.sin, sc.sin, -sc.cos}));
    // Length 4 step by step from its own table.
    auto four = dynamic_cast<const Dct4Butterfly4<T>*>(cached<T>(4).get());
    ASSERT_NE(four, nullptr);
    const auto& w = four->twiddles();
    auto u = test::random_signal<T>(4, 8);
    const T h = T(0.7071067811865476);
    // The pairs u[0], u[3] and u[1], u[2] are rotated by the table, then combined with sqrt(1/2),
    // and the result is compared bit for bit.
    const T a0 = w[0] * u[0] + w[1] * u[3], a1 = w[2] * u[1] + w[3] * u[2];
    const T b0 = w[1] * u[0] - w[0] * u[3], b1 = w[2] * u[2] - w[3] * u[1];
    const T P = (a0 - a1) * h, Q = (b1 - b0) * h;
    const std::vector<T> want = {a0 + a1, P - Q, P + Q, b1 + b0};
    ASSERT_TRUE(four->execute(u));
    EXPECT_TRUE(test::same_bits(u, want));
}

TYPED_TEST(Dct4ButterflyTest, EvenCompositeLengths) {
    using T = TypeParam;
    for (std::uint64_t n : {6u, 10u, 12u, 14u}) {
        auto ex = cached<T>(n);
        EXPECT_EQ(ex->length(), n);
        EXPECT_EQ(ex->scratch_length(), 0u);
        test::check_transform<T>(ex, &test::ref_dct4<T>, static_cast<unsigned>(n));
        test::check_argument_errors<T>(ex);
        // A block of ones: (-1)^k / (2 sin((2k+1) pi/(4N))).
        std::vector<T> x(n, T(1));
        ASSERT_TRUE(ex->execute(x));
        for (std::size_t k = 0; k < n; ++k) {
            const double want = (k % 2 == 0 ? 1.0 : -1.0) / (2.0 * std::sin(M_PI * double(2 * k + 1) / double(4 * n)));
            EXPECT_NEAR(double(x[k]), want, test::tolerance<T>(n) * 8) << n << " " << k;
        }
        // 60 is a multiple of 6, 10 and 12 but not of 14; 84 is a multiple of 6, 12 and 14 but not
        // of 10.
        for (std::size_t len : {std::size_t(60), std::size_t(84)}) {
            std::vector<T> buf(len, T(1));
            const bool fits = len % n == 0;
            auto r = ex->execute(buf);
            EXPECT_EQ(bool(r), fits) << n << " " << len;
            // The error is checked only when the length does not fit and the call failed; a wrong
            // success is already reported by the line above.
            if (!fits && !r) {
                EXPECT_EQ(r.error(), DctError::invalid_size_multiplier(len, n));
            }
        }
    }
    // Length 6 step by step from its own table.
    auto six = dynamic_cast<const Dct4Butterfly6<T>*>(cached<T>(6).get());
    ASSERT_NE(six, nullptr);
    const auto& w = six->twiddles();
    // The table entry after the six pair coefficients is cos(-pi/6), which is used below as g.
    EXPECT_EQ(w[6], sincospi(T(-1) / T(6)).cos);
    auto u = test::random_signal<T>(6, 31);
    T a[3], b[3];
    for (int n = 0; n < 3; ++n) {
        // Each pair u[n], u[5 - n] gives a[n] and b[n]; the sign order in b alternates with n.
        a[n] = w[2 * n] * u[n] + w[2 * n + 1] * u[5 - n];
        b[n] = n % 2 == 0 ? w[2 * n + 1] * u[n] - w[2 * n] * u[5 - n] : w[2 * n] * u[5 - n] - w[2 * n + 1] * u[n];
    }
    const T g = w[6];
    const T ta = a[0] + a[2], tb = b[0] + b[2];
    // Three-point combinations of a and of b, using g and 1/2.
    const T E[3] = {ta + a[1], (a[0] - a[2]) * g, ta * T(0.5) - a[1]};
    const T F[3] = {tb + b[1], (b[0] - b[2]) * g, tb * T(0.5) - b[1]};
    // The outputs interleave E and F: outputs 1 and 2 share E[1] and F[2], and outputs 3 and 4
    // share E[2] and F[1].
    const std::vector<T> want = {E[0], E[1] + F[2], E[1] - F[2], E[2] + F[1], E[2] - F[1], F[0]};
    ASSERT_TRUE(six->execute(u));
    EXPECT_TRUE(test::same_bits(u, want));
}

TYPED_TEST(Dct4ButterflyTest, CellsAreShared) {
    using T = TypeParam;
    using Other = std::conditional_t<std::is_same_v<T, float>, double, float>;
    // Odd butterflies, powers of two, the even composite 12, and 32: each plan is the cached cell
    // itself, and the other precision gets a different object.
    for (std::uint64_t n : {1u, 3u, 13u, 2u, 16u, 12u, 32u}) {
        auto a = plan_dct4<T>(n);
        auto b = plan_dct4<T>(n);
        ASSERT_TRUE(a && b);
        EXPECT_EQ(a->get(), b->get()) << n;
        EXPECT_EQ(a->get(), cached<T>(n).get()) << n;
        auto o = plan_dct4<Other>(n);
        ASSERT_TRUE(o);
        EXPECT_NE(static_cast<const void*>(a->get()), static_cast<const void*>(o->get())) << n;
    }
    // None of these lengths is a cell; 15 is still planned below as a composite.
    for (std::uint64_t n : {0u, 15u, 21u, 25u, 31u, 33u}) EXPECT_FALSE(dct4_cached<T>(n).has_value()) << n;
    // 15 is a radix-5 step over the cell of length 3.
    auto p = plan_dct4<T>(15);
    ASSERT_TRUE(p);
    // With AVX2 and FMA the planner builds the vectorised radix 5 over the vectorised length-3
    // butterfly, checked through its description, and the portable checks are skipped.
    if (cpu_has_avx2_fma()) {
        const std::string x = sizeof(T) == 8 ? "D" : "F";
        EXPECT_EQ((*p)->describe(), "AvxDct4MixedRadix5" + x + "(15; AvxDct4Butterfly3" + x + ")");
        return;
    }
    auto* r5 = dynamic_cast<const Dct4Radix5<T>*>(p->get());
    ASSERT_NE(r5, nullptr);
    // The portable radix 5 holds the shared length-3 cell itself, the same object the cache
    // returns, and that cell is the odd butterfly type.
    EXPECT_EQ(r5->inner().get(), cached<T>(3).get());
    EXPECT_NE(dynamic_cast<const Dct4Butterfly3<T>*>(r5->inner().get()), nullptr);
}

}  // namespace
}  // namespace kelto
