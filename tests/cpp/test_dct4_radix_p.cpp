// The radix-p DCT-IV steps (p = 3 to 19) over an inner DCT-IV of N/p: values
// for several inner lengths, batches, in place against out of place, the
// exact bits of the frame and the combination over a pass-through inner
// transform, argument and inner errors, and construction.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "executor_contract.h"
#include "inner_executors.h"
#include "panic.h"
#include "planner.h"
#include "reference.h"
#include "trig.h"
#include "type4/radix11.h"
#include "type4/radix13.h"
#include "type4/radix17.h"
#include "type4/radix19.h"
#include "type4/radix3.h"
#include "type4/radix5.h"
#include "type4/radix7.h"
#include "type4/radix9.h"

namespace kelto {
namespace {

using test::ok;

template <class T>
class Dct4RadixPTest : public ::testing::Test {};
using Precisions = ::testing::Types<float, double>;
TYPED_TEST_SUITE(Dct4RadixPTest, Precisions);

// Maps a radix to its factory. Any p other than 3 to 17 reaches the default and builds a radix-19
// step, so callers pass only values from kRadices.
template <class T>
PlanResult<T> make_radix(unsigned p, std::uint64_t n, ExecutorHandle<T> inner) {
    switch (p) {
        case 3: return make_dct4_radix3<T>(n, std::move(inner));
        case 5: return make_dct4_radix5<T>(n, std::move(inner));
        case 7: return make_dct4_radix7<T>(n, std::move(inner));
        case 9: return make_dct4_radix9<T>(n, std::move(inner));
        case 11: return make_dct4_radix11<T>(n, std::move(inner));
        case 13: return make_dct4_radix13<T>(n, std::move(inner));
        case 17: return make_dct4_radix17<T>(n, std::move(inner));
        default: return make_dct4_radix19<T>(n, std::move(inner));
    }
}

template <class T>
ExecutorHandle<T> radix(unsigned p, std::uint64_t m) {
    // The step has length p·m and sits over the planner's DCT-IV of m, so the inner tree may be
    // any planner choice.
    return ok(make_radix<T>(p, p * m, ok(plan_dct4<T>(m))));
}

constexpr unsigned kRadices[] = {3, 5, 7, 9, 11, 13, 17, 19};

TYPED_TEST(Dct4RadixPTest, MatchesTheDirectSum) {
    using T = TypeParam;
    // Inner lengths from 1 to 16 cover a one-point inner transform as well as power-of-two ones.
    // The third argument, p·100 + m, differs for every pair because m stays below 100; for
    // example, p = 5 and m = 3 give 503.
    for (unsigned p : kRadices)
        for (std::uint64_t m : {1u, 2u, 3u, 4u, 5u, 8u, 16u})
            test::check_transform<T>(radix<T>(p, m), &test::ref_dct4<T>, p * 100 + static_cast<unsigned>(m));
    // Lengths the planner gives these steps, including nested ones.
    for (std::uint64_t n : {48u, 69u, 15u, 21u, 36u, 25u, 35u, 45u, 33u, 44u, 121u, 39u, 52u, 169u, 34u, 38u, 289u,
                            361u, 323u, 405u})
        test::check_transform<T>(ok(plan_dct4<T>(n)), &test::ref_dct4<T>, static_cast<unsigned>(n));
}

TYPED_TEST(Dct4RadixPTest, InnerScratchFollowsTheWorkArea) {
    using T = TypeParam;
    // An inner executor whose scratch is scribbled with NaN: an overlap with
    // the work area would show in the results.
    for (unsigned p : kRadices) {
        // Every radix gets inner length 20, so N = 20p. The expected scratch is the N-long work
        // area plus whatever the inner executor asks for.
        auto ex = ok(make_radix<T>(p, p * 20, ok(plan_dct4<T>(20))));
        EXPECT_EQ(ex->scratch_length(), p * 20 + ok(plan_dct4<T>(20))->scratch_length());
        test::check_transform<T>(ex, &test::ref_dct4<T>, p);
    }
}

TYPED_TEST(Dct4RadixPTest, ImpulseAndInverse) {
    using T = TypeParam;
    for (unsigned p : kRadices) {
        auto ex = radix<T>(p, 4);
        const std::size_t n = ex->length();
        SCOPED_TRACE(n);
        // The impulses sit at the first input, at p/2 inside the first group and at the last
        // input. Each expected output is the single term cos(π(2·at+1)(2k+1)/(4N)).
        for (std::size_t at : {std::size_t(0), std::size_t(p / 2), n - 1}) {
            std::vector<T> x(n, T(0));
            x[at] = T(1);
            ASSERT_TRUE(ex->execute(x));
            for (std::size_t k = 0; k < n; ++k) {
                const double want = std::cos(M_PI * double((2 * at + 1) * (2 * k + 1)) / double(4 * n));
                EXPECT_NEAR(double(x[k]), want, test::tolerance<T>(n)) << at << " " << k;
            }
        }
        test::check_twice_gives_half_length_times<T>(ex, 3);
    }
}

TYPED_TEST(Dct4RadixPTest, FivePointMiddleImpulse) {
    // N = 5 over a length-1 inner DCT-IV: x[2] = 1 gives sqrt(1/2)(1, -1, -1, 1, 1).
    using T = TypeParam;
    auto ex = radix<T>(5, 1);
    std::vector<T> x = {0, 0, 1, 0, 0};
    ASSERT_TRUE(ex->execute(x));
    // This follows from the same formula with at = 2 and N = 5: k = 0 gives cos(5π/20) = cos(π/4)
    // = h, and k = 1 gives cos(15π/20) = −h.
    const double h = std::sqrt(0.5);
    const double want[] = {h, -h, -h, h, h};
    for (int k = 0; k < 5; ++k) EXPECT_NEAR(double(x[k]), want[k], test::tolerance<T>(5)) << k;
}

// Exact bits over a pass-through inner transform, replaying the regrouping,
// the rotation and the radix-3 and radix-5 combinations in their stated
// groupings; the twiddles are taken from the executor.
template <class T>
std::vector<T> replay(unsigned p, const std::vector<T>& x, std::span<const Complex<T>> tw) {
    // The length splits into m groups of p inputs. q = (p − 1) / 2 is the number of mirrored pairs
    // around each group's middle input, for example q = 2 for p = 5.
    const std::size_t n = x.size();
    const std::size_t m = n / p;
    const unsigned q = (p - 1) / 2;
    std::vector<T> mid(m), s(q * m), d(q * m), y(n);
    for (std::size_t k = 0; k < m; ++k) {
        // In each group k the middle input is kept, each pair r and p−1−r becomes a sum and a
        // difference, and the differences of odd groups are negated. Each row of s and d holds one
        // r across all m groups.
        mid[k] = x[p * k + q];
        for (unsigned r = 0; r < q; ++r) {
            s[r * m + k] = x[p * k + r] + x[p * k + p - 1 - r];
            const T diff = x[p * k + r] - x[p * k + p - 1 - r];
            d[r * m + k] = k % 2 == 0 ? diff : -diff;
        }
    }
    // With a pass-through inner transform, the regrouped values reach the rotation unchanged. Sum
    // row r at i is paired with difference row r read backwards at m−1−i.
    for (std::size_t i = 0; i < m; ++i) {
        std::vector<T> a(q), b(q);
        for (unsigned r = 0; r < q; ++r) {
            const Complex<T> c = tw[i * q + r];
            // The parentheses fix the rounding order so that the bits can match the executor. With
            // twiddle (i, r), a = s·cos + d·sin and b = s·sin − d·cos.
            a[r] = (s[r * m + i] * c.re) + (d[r * m + m - 1 - i] * c.im);
            b[r] = (s[r * m + i] * c.im) - (d[r * m + m - 1 - i] * c.re);
        }
        const T M = mid[i];
        // Each i writes p outputs, one in each block of m. Some blocks take index i and others
        // take the mirrored index, so with m = 6 and i = 0, p = 3 writes y[0], y[12] and y[11].
        if (p == 3) {
            const T h = T(0.8660254037844386);
            y[i] = M + a[0];
            const T e = a[0] * T(0.5) - M;
            const T f = b[0] * h;
            y[2 * m + i] = e + f;
            y[2 * m - 1 - i] = e - f;
        } else {
            const T c1 = T(0.30901699437494745), c2 = T(0.8090169943749475);
            const T s1 = T(0.9510565162951535), s2 = T(0.5877852522924731);
            // For p = 5 with m = 6, i = 0 writes y[0], y[12], y[11], y[24] and y[23], and across
            // all i every output index is written once. The grouping inside each sum is part of
            // what must match bit for bit.
            y[i] = (a[1] + M) + a[0];
            const T e1 = (a[0] * c2 - a[1] * c1) - M;
            const T f1 = b[0] * s2 + b[1] * s1;
            const T e2 = (a[0] * c1 - a[1] * c2) + M;
            const T f2 = b[0] * s1 - b[1] * s2;
            y[2 * m + i] = e1 + f1;
            y[2 * m - 1 - i] = e1 - f1;
            y[4 * m + i] = e2 + f2;
            y[4 * m - 1 - i] = e2 - f2;
        }
    }
    return y;
}

TYPED_TEST(Dct4RadixPTest, ExactBitsOverAPassThroughInner) {
    using T = TypeParam;
    for (unsigned p : {3u, 5u}) {
        // m = 6 gives several groups of each parity, so the sign flip on odd groups is exercised.
        const std::uint64_t m = 6;
        // The portable executor itself, whatever the processor.
        auto built = p == 3 ? dct4_radix_p::make<T, 3>(3 * m, test::pass_through<T>(m), nullptr)
                            : dct4_radix_p::make<T, 5>(5 * m, test::pass_through<T>(m), nullptr);
        ASSERT_TRUE(built);
        std::span<const Complex<T>> tw;
        // The twiddles are read back from the executor itself, so the replay checks only the
        // arithmetic that uses them. The reference casts throw std::bad_cast if the built step is
        // not the expected portable type.
        if (p == 3)
            tw = dynamic_cast<const Dct4Radix3<T>&>(**built).twiddles();
        else
            tw = dynamic_cast<const Dct4Radix5<T>&>(**built).twiddles();
        // There is one twiddle per pair per group, q·m entries in all: 6 for p = 3 and 12 for p =
        // 5.
        ASSERT_EQ(tw.size(), (p - 1) / 2 * m);
        // Entry (i, r) has the angle (q - r) pi (2i + 1) / (2N).
        for (std::size_t i = 0; i < m; ++i)
            for (unsigned r = 0; r < (p - 1) / 2; ++r) {
                // For p = 3, i = 0 and r = 0 the angle is 1·1·π/36 with N = 18. The 2e-7 tolerance
                // allows for narrowing the entries to float.
                const double ang = M_PI * double(((p - 1) / 2 - r) * (2 * i + 1)) / double(2 * p * m);
                EXPECT_NEAR(double(tw[i * ((p - 1) / 2) + r].re), std::cos(ang), 2e-7);
                EXPECT_NEAR(double(tw[i * ((p - 1) / 2) + r].im), std::sin(ang), 2e-7);
            }
        auto x = test::random_signal<T>(p * m, p);
        auto y = x;
        ASSERT_TRUE((*built)->execute(y));
        // same_bits compares exactly, so any change in the executor's operation order fails here.
        EXPECT_TRUE(test::same_bits(y, replay<T>(p, x, tw))) << p;
    }
}

TYPED_TEST(Dct4RadixPTest, ArgumentAndInnerErrors) {
    using T = TypeParam;
    const DctError injected = DctError::fft_error("inner stop");
    for (unsigned p : kRadices) {
        // The argument checks use length 2p. The inner-error check wraps a planned DCT-IV of 4 for
        // N = 4p.
        test::check_argument_errors<T>(radix<T>(p, 2));
        test::check_inner_error_stops<T>(ok(make_radix<T>(p, p * 4, test::failing<T>(ok(plan_dct4<T>(4)), 2, injected))),
                                         injected);
    }
}

TYPED_TEST(Dct4RadixPTest, ConstructionChecksTheInnerLength) {
    using T = TypeParam;
    const struct {
        unsigned p;
        const char* text;
    } cases[] = {
        {3, "DCT-IV Mixed-Radix-3 length DCTs must be third of DCT-IV"},
        {5, "DCT-IV Mixed-Radix-5 length DCTs must be one fifth of DCT-IV"},
        {7, "DCT-IV Mixed-Radix-7 length DCTs must be one seventh of DCT-IV"},
        {9, "left: 15\n right: 16"},
        {11, "DCT-IV Mixed-Radix-11 length DCTs must be one eleventh of DCT-IV"},
        {13, "left: 15\n right: 16"},
        {17, "DCT-IV Mixed-Radix-17 length DCTs must be one seventeenth of DCT-IV"},
        {19, "DCT-IV Mixed-Radix-19 length DCTs must be one nineteenth of DCT-IV"},
    };
    // Every radix gets inner length 15 for N = 16p. Most radices report a sentence, while radices
    // 9 and 13 report a left/right comparison of 15 against 16.
    for (const auto& c : cases)
        test::expect_panic_containing([&] { (void)make_radix<T>(c.p, c.p * 16, ok(plan_dct4<T>(15))); }, c.text);
    // A length that is no multiple of the radix is refused rather than
    // leaving outputs unwritten.
    test::expect_panic_containing([] { (void)make_dct4_radix3<T>(49, test::pass_through<T>(16)); },
                            "multiple of the radix");
    // A twiddle table that cannot be allocated.
    const std::uint64_t m = std::uint64_t(1) << 60;
    // With m = 2^60 the radix-5 twiddle table needs q·m = 2m entries, since q = 2, and the error
    // reports that count.
    auto r = make_dct4_radix5<T>(5 * m, test::pass_through<T>(m));
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error(), DctError::out_of_memory(2 * m));
}

}  // namespace
}  // namespace kelto
