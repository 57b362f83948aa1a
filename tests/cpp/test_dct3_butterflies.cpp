// The portable fixed-length DCT-III butterflies: values, exact impulse
// outputs, errors, and the cells that hand them out.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "cpu_features.h"
#include "dct3_cache.h"
#include "executor_contract.h"
#include "reference.h"
#include "trig.h"
#include "twiddles.h"
#include "type3/butterfly1.h"
#include "type3/butterfly16.h"
#include "type3/butterfly2.h"
#include "type3/butterfly3.h"
#include "type3/butterfly4.h"
#include "type3/butterfly5.h"
#include "type3/butterfly6.h"
#include "type3/butterfly15.h"
#include "type3/butterfly7.h"
#include "type3/butterfly10.h"
#include "type3/butterfly11.h"
#include "type3/butterfly12.h"
#include "type3/butterfly14.h"
#include "type3/butterfly18.h"
#include "type3/butterfly20.h"
#include "type3/butterfly13.h"
#include "type3/butterfly8.h"
#include "type3/butterfly9.h"

namespace kelto {
namespace {

template <class T>
class Dct3ButterflyTest : public ::testing::Test {};
using Precisions = ::testing::Types<float, double>;
TYPED_TEST_SUITE(Dct3ButterflyTest, Precisions);

template <class T>
ExecutorHandle<T> cached(std::uint64_t n) {
    auto h = dct3_cached<T>(n);
    EXPECT_TRUE(h.has_value()) << n;
    return h ? *h : nullptr;
}

constexpr std::uint64_t kBuilt[] = {2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 18, 20};

TYPED_TEST(Dct3ButterflyTest, MatchesDirectSumInEveryOperation) {
    using T = TypeParam;
    const ExecutorHandle<T> one = std::make_shared<const Dct3Butterfly1<T>>();
    test::check_transform<T>(one, &test::ref_dct3<T>);
    for (std::uint64_t n : kBuilt) {
        test::check_transform<T>(cached<T>(n), &test::ref_dct3<T>);
        test::check_argument_errors<T>(cached<T>(n));
    }
}

// The cells of these lengths hold the portable butterflies; 16 has a
// vectorised twin on processors with AVX2 and FMA (tested with the twins).
TYPED_TEST(Dct3ButterflyTest, CellsHoldTheButterflies) {
    using T = TypeParam;
    EXPECT_TRUE(std::dynamic_pointer_cast<const Dct3Butterfly2<T>>(cached<T>(2)));
    EXPECT_TRUE(std::dynamic_pointer_cast<const Dct3Butterfly4<T>>(cached<T>(4)));
    EXPECT_TRUE(std::dynamic_pointer_cast<const Dct3Butterfly8<T>>(cached<T>(8)));
    if (!cpu_has_avx2_fma())
        EXPECT_TRUE(std::dynamic_pointer_cast<const Dct3Butterfly16<T>>(cached<T>(16)));
    EXPECT_TRUE(std::dynamic_pointer_cast<const Dct3Butterfly3<T>>(cached<T>(3)));
    EXPECT_TRUE(std::dynamic_pointer_cast<const Dct3Butterfly9<T>>(cached<T>(9)));
    EXPECT_TRUE(std::dynamic_pointer_cast<const Dct3Butterfly5<T>>(cached<T>(5)));
    EXPECT_TRUE(std::dynamic_pointer_cast<const Dct3Butterfly6<T>>(cached<T>(6)));
    EXPECT_TRUE(std::dynamic_pointer_cast<const Dct3Butterfly10<T>>(cached<T>(10)));
    EXPECT_TRUE(std::dynamic_pointer_cast<const Dct3Butterfly12<T>>(cached<T>(12)));
    EXPECT_TRUE(std::dynamic_pointer_cast<const Dct3Butterfly14<T>>(cached<T>(14)));
    EXPECT_TRUE(std::dynamic_pointer_cast<const Dct3Butterfly18<T>>(cached<T>(18)));
    EXPECT_TRUE(std::dynamic_pointer_cast<const Dct3Butterfly20<T>>(cached<T>(20)));
    EXPECT_TRUE(std::dynamic_pointer_cast<const Dct3Butterfly15<T>>(cached<T>(15)));
    EXPECT_TRUE(std::dynamic_pointer_cast<const Dct3Butterfly7<T>>(cached<T>(7)));
    EXPECT_TRUE(std::dynamic_pointer_cast<const Dct3Butterfly11<T>>(cached<T>(11)));
    EXPECT_TRUE(std::dynamic_pointer_cast<const Dct3Butterfly13<T>>(cached<T>(13)));
    for (std::uint64_t n : {1u, 17u, 19u, 22u, 33u, 34u, 37u, 63u, 65u, 128u}) EXPECT_FALSE(dct3_cached<T>(n)) << n;
}

TYPED_TEST(Dct3ButterflyTest, LengthOneHalvesEveryValue) {
    using T = TypeParam;
    const Dct3Butterfly1<T> one;
    std::vector<T> x = {T(1), T(-3), T(0.25), T(-0.0), T(7)};
    ASSERT_TRUE(one.execute(x));
    EXPECT_EQ(x, (std::vector<T>{T(0.5), T(-1.5), T(0.125), T(-0.0), T(3.5)}));
    EXPECT_TRUE(std::signbit(x[3]));
    std::vector<T> in(3), out(4);
    auto r = one.execute_out_of_place(in, out);
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error(), DctError::out_of_place_size_doesnt_match(3, 4));
}

TYPED_TEST(Dct3ButterflyTest, LengthTwoLiterals) {
    using T = TypeParam;
    const Dct3Butterfly2<T> two;
    std::vector<T> x = {T(1), T(0), T(0), T(1)};
    ASSERT_TRUE(two.execute(x));
    const T h = std::is_same_v<T, float> ? T(0.70710677f) : T(0.7071067811865476);
    EXPECT_EQ(x, (std::vector<T>{T(0.5), T(0.5), h, -h}));
}

// e_0 gives 0.5 everywhere; e_1 returns the rotation constants bit for bit:
// for 4 (c, s, -s, -c), for 8 and 16 the N/2 cosines then sines of the
// rotation pairs, then the same values negated in reverse order.
TYPED_TEST(Dct3ButterflyTest, ImpulsesReturnTheConstants) {
    using T = TypeParam;
    for (std::uint64_t n : kBuilt) {
        SCOPED_TRACE(n);
        const auto ex = cached<T>(n);
        std::vector<T> x(n, T(0));
        x[0] = T(1);
        ASSERT_TRUE(ex->execute(x));
        for (std::size_t k = 0; k < n; ++k) EXPECT_EQ(x[k], T(0.5)) << k;
        if (n != 4 && n != 8 && n != 16) continue;
        std::fill(x.begin(), x.end(), T(0));
        x[1] = T(1);
        ASSERT_TRUE(ex->execute(x));
        const std::size_t q = n / 4;
        std::vector<T> want(n);
        for (std::size_t j = 0; j < q; ++j) {
            const Complex<T> p = tw<T>(static_cast<T>(2 * j + 1) / static_cast<T>(2 * n));
            // Rotation pair j sits at y_j (cosine) and y_(N/2-1-j) (sine).
            want[j] = p.re;
            want[n / 2 - 1 - j] = p.im;
        }
        for (std::size_t k = 0; k < n / 2; ++k) want[n - 1 - k] = -want[k];
        for (std::size_t k = 0; k < n; ++k) EXPECT_EQ(x[k], want[k]) << k;
    }
}

// Prime-factor lengths: x_3 = 1 in length 6 gives exactly +-sqrt(1/2); x_5 = 1
// in length 15 exactly +-cos(pi/6) or 0.
TYPED_TEST(Dct3ButterflyTest, PrimeFactorImpulsesAreExact) {
    using T = TypeParam;
    std::vector<T> x(6, T(0));
    x[3] = T(1);
    ASSERT_TRUE(cached<T>(6)->execute(x));
    const T r = kSqrtHalf<T>;
    EXPECT_EQ(x, (std::vector<T>{r, -r, -r, r, r, -r}));
    std::vector<T> z(15, T(0));
    z[5] = T(1);
    ASSERT_TRUE(cached<T>(15)->execute(z));
    const T c = tw<T>(T(1) / T(6)).re;
    const std::vector<T> want = {c, 0, -c, -c, 0, c, c, 0, -c, -c, 0, c, c, 0, -c};
    for (std::size_t k = 0; k < 15; ++k) EXPECT_EQ(z[k], want[k]) << k;
}

// DCT-III after the unnormalised DCT-II gives N/2 times the input.
TYPED_TEST(Dct3ButterflyTest, InvertsTheDct2UpToHalfTheLength) {
    using T = TypeParam;
    for (std::uint64_t n : kBuilt) {
        const auto x = test::random_signal<T>(n, 3);
        const auto fwd = test::ref_dct2<T>(x);
        std::vector<T> y(n);
        for (std::size_t i = 0; i < n; ++i) y[i] = static_cast<T>(fwd[i]);
        ASSERT_TRUE(cached<T>(n)->execute(y));
        for (std::size_t i = 0; i < n; ++i)
            EXPECT_NEAR(y[i], x[i] * T(n) / T(2), 8 * n * test::tolerance<T>(n)) << n << " " << i;
    }
}

// Length 3: (0, 1, 0) gives (c, 0, -c); length 9: inputs zero at every odd
// index give mirrored outputs, zero at every even index antimirrored ones.
TYPED_TEST(Dct3ButterflyTest, OddLengthSymmetries) {
    using T = TypeParam;
    std::vector<T> x = {T(0), T(1), T(0)};
    ASSERT_TRUE(cached<T>(3)->execute(x));
    EXPECT_EQ(x[0], tw<T>(T(1) / T(6)).re);
    EXPECT_EQ(x[1], T(0));
    EXPECT_EQ(x[2], -x[0]);
    auto even = test::random_signal<T>(9, 8);
    auto odd = even;
    for (std::size_t i = 0; i < 9; ++i) (i % 2 ? even : odd)[i] = T(0);
    ASSERT_TRUE(cached<T>(9)->execute(even));
    ASSERT_TRUE(cached<T>(9)->execute(odd));
    for (std::size_t k = 0; k < 9; ++k) {
        EXPECT_EQ(even[k], even[8 - k]) << k;
        EXPECT_EQ(odd[k], -odd[8 - k]) << k;
    }
    EXPECT_EQ(odd[4], T(0));
    // The odd primes: the same symmetries, and a single even-index 1 gives a
    // middle output of exactly +-1, an odd-index one exactly 0.
    for (std::uint64_t n : {5u, 7u, 11u, 13u}) {
        SCOPED_TRACE(n);
        auto ev = test::random_signal<T>(n, 9);
        auto od = ev;
        for (std::size_t i = 0; i < n; ++i) (i % 2 ? ev : od)[i] = T(0);
        ASSERT_TRUE(cached<T>(n)->execute(ev));
        ASSERT_TRUE(cached<T>(n)->execute(od));
        for (std::size_t k = 0; k < n; ++k) {
            EXPECT_EQ(ev[k], ev[n - 1 - k]) << k;
            EXPECT_EQ(od[k], -od[n - 1 - k]) << k;
        }
        for (std::size_t i = 1; i < n; ++i) {
            std::vector<T> x(n, T(0));
            x[i] = T(1);
            ASSERT_TRUE(cached<T>(n)->execute(x));
            EXPECT_EQ(x[(n - 1) / 2], i % 2 ? T(0) : (i % 4 == 0 ? T(1) : T(-1))) << i;
        }
    }
    // Length 5: (2, 1, 0, 0, 0) has y_2 = 1 exactly.
    std::vector<T> f = {T(2), T(1), T(0), T(0), T(0)};
    ASSERT_TRUE(cached<T>(5)->execute(f));
    EXPECT_EQ(f[2], T(1));
}

}  // namespace
}  // namespace kelto
