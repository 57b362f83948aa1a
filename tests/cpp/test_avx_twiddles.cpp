// The twiddle tables of the AVX2/FMA executors against their formulas, lane by
// lane: sizes, group-major layout, the zero lanes of a last partial group, and
// the single-precision tables evaluated in single precision. Building a table
// runs no AVX instruction, so these run on every processor.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include "avx/avx_twiddles.h"
#include "reference.h"
#include "trig.h"
#include "butterfly25_twiddles.h"

namespace kelto {
namespace {

using test::Ld;

template <class T>
class AvxTwiddles : public ::testing::Test {};
using Precisions = ::testing::Types<float, double>;
TYPED_TEST_SUITE(AvxTwiddles, Precisions);

template <class T>
constexpr unsigned kL = 32 / sizeof(T);

// A few units in the last place of T around a value of magnitude up to `scale`.
template <class T>
double ulps(double n, double scale = 1.0) {
    return n * scale * (std::is_same_v<T, float> ? 6e-8 : 1.2e-16);
}

// Entry e of group g, lane l, for a table with `per_group` entries per group;
// `want(index)` gives the expected value or nothing for a zero lane.
template <class T>
void expect_table(const AvxTable<T>& t, std::size_t groups, std::size_t per_group, std::uint64_t first_index,
                  std::uint64_t count, const std::function<Ld(std::size_t entry, std::uint64_t index)>& want,
                  double tol_scale = 1.0) {
    ASSERT_EQ(t.size(), groups * per_group);
    for (std::size_t g = 0; g < groups; ++g)
        for (std::size_t e = 0; e < per_group; ++e)
            for (unsigned l = 0; l < kL<T>; ++l) {
                const std::uint64_t index = first_index + g * kL<T> + l;
                const T got = lane_of(t[g * per_group + e], l);
                SCOPED_TRACE("group " + std::to_string(g) + ", entry " + std::to_string(e) + ", lane " +
                             std::to_string(l));
                if (index >= first_index + count) {
                    EXPECT_EQ(got, T(0));
                    EXPECT_FALSE(std::signbit(got));
                } else {
                    EXPECT_NEAR(double(got), double(want(e, index)), ulps<T>(4, tol_scale));
                }
            }
}

// One entry of the radix-step tables: factor * cos(multiple x) or
// factor * sin(multiple x) at x = pi (2k + 1) / (2N) for column k.
struct Wave {
    bool sine;
    int multiple;
    Ld factor;
};

// A table of N = p m: one group per kL<T> of the m columns, an entry per wave.
template <class T>
void expect_wave_table(const AvxTable<T>& t, std::uint64_t big_n, std::uint64_t columns, const std::vector<Wave>& waves,
                       double tol_scale) {
    auto f = [&](std::size_t e, std::uint64_t k) -> Ld {
        const Ld x = test::kPi * Ld(2 * k + 1) / Ld(2 * big_n);
        const Ld arg = waves[e].multiple * x;
        return waves[e].factor * (waves[e].sine ? std::sin(arg) : std::cos(arg));
    };
    expect_table<T>(t, (columns + kL<T> - 1) / kL<T>, waves.size(), 0, columns, f, tol_scale);
}

TYPED_TEST(AvxTwiddles, MixedRadixCosineAndTangent) {
    using T = TypeParam;
    struct Case {
        std::uint64_t p, n;
    };
    // Empty (n = 1), one group with n - j = j (p 3, n 2), groups that end
    // exactly (n - 1 a multiple of the lane count), and longer partial ones.
    const Case cases[] = {{3, 1}, {3, 2}, {5, 5}, {7, 9}, {7, 7}, {9, 27}, {3, 81}, {13, 11}, {11, 17}};
    for (const Case& c : cases) {
        const std::uint64_t big_n = c.p * c.n, h = (c.p - 1) / 2, count = c.n - 1;
        SCOPED_TRACE("p " + std::to_string(c.p) + ", n " + std::to_string(c.n));
        const std::size_t groups = (count + kL<T> - 1) / kL<T>;
        for (bool tangent : {false, true}) {
            SCOPED_TRACE(tangent ? "tan" : "cos");
            const auto t = tangent ? make_mixed_radix_tan_twiddles<T>(c.p, c.n, big_n)
                                   : make_mixed_radix_cos_twiddles<T>(c.p, c.n, big_n);
            auto f = [&](std::size_t e, std::uint64_t j) {
                const std::uint64_t q = c.p - 1 - 2 * (e / 2);
                const std::uint64_t arg = q * (e % 2 == 0 ? j : c.n - j);
                const Ld x = test::kPi * Ld(arg) / Ld(2 * big_n);
                return tangent ? std::tan(x) : std::cos(x);
            };
            expect_table<T>(t, groups, 2 * h, 1, count, f, tangent ? 8.0 : 1.0);
        }
    }
}

TYPED_TEST(AvxTwiddles, Radix6) {
    using T = TypeParam;
    for (std::uint64_t big_n : {4u, 6u, 12u, 36u, 54u, 216u, 222u}) {
        SCOPED_TRACE(big_n);
        const std::uint64_t m = big_n / 6;
        const Ld s3 = std::sqrt(Ld(3));
        expect_wave_table<T>(make_radix6_twiddles<T>(big_n), big_n, m,
                             {{false, 1, 1}, {true, 1, s3}, {false, 2, 1}, {true, 2, s3}, {false, 3, 1}, {false, 5, 1},
                              {true, 5, -s3}},
                             2.0);
    }
}

TYPED_TEST(AvxTwiddles, SplitRadix) {
    using T = TypeParam;
    for (std::uint64_t big_n : {4u, 8u, 16u, 32u, 64u, 512u}) {
        SCOPED_TRACE(big_n);
        const std::uint64_t q = big_n / 4;
        expect_wave_table<T>(make_split_radix_twiddles<T>(big_n), big_n, q, {{false, 1, 1}, {true, 1, 1}}, 1.0);
    }
    // N = 4: lane 0 only, exactly the pair of sincospi(-1/8).
    const auto t4 = make_split_radix_twiddles<T>(4);
    const auto sc = sincospi(T(-1) / T(8));
    EXPECT_EQ(lane_of(t4[0], 0), sc.cos);
    EXPECT_EQ(lane_of(t4[1], 0), -sc.sin);
}

TYPED_TEST(AvxTwiddles, Radix3) {
    using T = TypeParam;
    const bool f32 = std::is_same_v<T, float>;
    for (std::uint64_t big_n : {27u, 81u, 9u, 243u}) {
        SCOPED_TRACE(big_n);
        const std::uint64_t m = big_n / 3;
        const Ld s3 = std::sqrt(Ld(3));
        expect_wave_table<T>(make_radix3_twiddles<T>(big_n), big_n, m,
                             {{false, 1, 1}, {true, 1, s3}, {false, 2, 1}, {true, 2, -s3}}, 2.0);
    }
    EXPECT_EQ(make_radix3_twiddles<T>(27).size(), f32 ? 8u : 12u);
    EXPECT_EQ(make_radix3_twiddles<T>(81).size(), f32 ? 16u : 28u);
}

TYPED_TEST(AvxTwiddles, Butterfly25ValuesAndPacking) {
    using T = TypeParam;
    const auto v = make_butterfly25_twiddles<T>();
    const int q[16] = {2, 8, 1, 4, 4, 6, 2, 3, 6, 4, 3, 2, 8, 2, 4, 1};
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(v[i], tanpi(T(q[i]) / T(25))) << i;
        EXPECT_EQ(v[16 + i], cospi(T(q[i]) / T(25))) << i;
    }
    EXPECT_NEAR(v[0], std::tan(2 * test::kPi / 25), ulps<T>(4));
    EXPECT_NEAR(v[2], std::tan(test::kPi / 25), ulps<T>(4));
    EXPECT_NEAR(v[16], std::cos(2 * test::kPi / 25), ulps<T>(4));
    EXPECT_NEAR(v[31], std::cos(test::kPi / 25), ulps<T>(4));

    // Vector j: tangents of angles (2, 4, 6, 8), (8, 6, 4, 2), (1, 2, 3, 4),
    // (4, 3, 2, 1) pi/25; vectors 4 .. 7 their cosines; f32 lanes 4 .. 7 zero.
    const int angles[4][4] = {{2, 4, 6, 8}, {8, 6, 4, 2}, {1, 2, 3, 4}, {4, 3, 2, 1}};
    const auto p = pack_butterfly25_avx_twiddles<T>();
    for (int j = 0; j < 4; ++j)
        for (unsigned l = 0; l < kL<T>; ++l) {
            if (l >= 4) {
                EXPECT_EQ(lane_of(p[j], l), T(0));
                EXPECT_EQ(lane_of(p[4 + j], l), T(0));
                continue;
            }
            const T x = T(angles[j][l]) / T(25);
            EXPECT_EQ(lane_of(p[j], l), tanpi(x)) << j << " " << l;
            EXPECT_EQ(lane_of(p[4 + j], l), cospi(x)) << j << " " << l;
        }
}

}  // namespace
}  // namespace kelto
