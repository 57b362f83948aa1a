// The DCT-IV executors over one half-length DCT-II (radix 2 for multiples of
// 4, mixed radix 2 for every even length): values, batches, in place against
// out of place, argument and inner errors, exact cases and construction.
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
#include "type4/mixed_radix2.h"
#include "type4/radix2.h"

namespace kelto {
namespace {

using test::ok;
using test::Ld;

template <class T>
class Dct4HalfTest : public ::testing::Test {};
using Precisions = ::testing::Types<float, double>;
TYPED_TEST_SUITE(Dct4HalfTest, Precisions);

// Both builders wrap a planned DCT-II of N/2 and unwrap each result with ok. radix2 needs N to be
// a multiple of 4, while mixed2 takes any even N.
template <class T>
ExecutorHandle<T> radix2(std::uint64_t n) {
    return ok(make_dct4_radix2<T>(n, ok(plan_dct2<T>(n / 2))));
}
template <class T>
ExecutorHandle<T> mixed2(std::uint64_t n) {
    return ok(make_dct4_mixed_radix2<T>(n, ok(plan_dct2<T>(n / 2))));
}

TYPED_TEST(Dct4HalfTest, MatchesTheDirectSum) {
    using T = TypeParam;
    // The radix 2 lengths are all multiples of 4, including 12 and 40, which have odd factors. The
    // mixed radix 2 lengths run down to N = 2 and include 2-mod-4 lengths such as 46 and 90.
    for (std::uint64_t n : {4u, 8u, 16u, 64u, 128u, 1024u, 12u, 40u})
        test::check_transform<T>(radix2<T>(n), &test::ref_dct4<T>, static_cast<unsigned>(n));
    for (std::uint64_t n : {2u, 4u, 6u, 10u, 18u, 46u, 64u, 90u, 250u})
        test::check_transform<T>(mixed2<T>(n), &test::ref_dct4<T>, static_cast<unsigned>(n));
}

TYPED_TEST(Dct4HalfTest, InnerWithScratchOfItsOwn) {
    // The inner scratch sits after the work area and is scribbled with NaN by
    // the stand-in: any overlap with live values would show.
    using T = TypeParam;
    test::check_transform<T>(ok(make_dct4_radix2<T>(32, test::direct_dct2<T>(16, 5))), &test::ref_dct4<T>);
    test::check_transform<T>(ok(make_dct4_mixed_radix2<T>(30, test::direct_dct2<T>(15, 3))), &test::ref_dct4<T>);
    // Scratch is the N-long work area followed by the inner scratch. That gives 32 + 5 = 37 and 30
    // + 3 = 33, matching the second argument given to direct_dct2.
    EXPECT_EQ(ok(make_dct4_radix2<T>(32, test::direct_dct2<T>(16, 5)))->scratch_length(), 37u);
    EXPECT_EQ(ok(make_dct4_mixed_radix2<T>(30, test::direct_dct2<T>(15, 3)))->scratch_length(), 33u);
}

TYPED_TEST(Dct4HalfTest, ImpulseAndInverse) {
    using T = TypeParam;
    // An impulse at x[0] reduces the DCT-IV sum to cos(π(2k+1)/(4N)), so for N = 2 and k = 0 that
    // is cos(π/8). Length 2 runs mixed radix 2 over a one-point DCT-II.
    for (const auto& ex : {radix2<T>(64), mixed2<T>(46), mixed2<T>(2)}) {
        const std::size_t n = ex->length();
        SCOPED_TRACE(n);
        std::vector<T> x(n, T(0));
        x[0] = T(1);
        ASSERT_TRUE(ex->execute(x));
        for (std::size_t k = 0; k < n; ++k) {
            const double want = std::cos(M_PI * double(2 * k + 1) / double(4 * n));
            EXPECT_NEAR(double(x[k]), want, test::tolerance<T>(n)) << k;
        }
        // This relies on the unnormalised DCT-IV being its own inverse up to a factor of N/2.
        test::check_twice_gives_half_length_times<T>(ex, 3);
    }
}

TYPED_TEST(Dct4HalfTest, ArgumentAndInnerErrors) {
    using T = TypeParam;
    test::check_argument_errors<T>(radix2<T>(16));
    test::check_argument_errors<T>(mixed2<T>(14));
    const DctError injected = DctError::fft_error("inner stop");
    // The inner DCT-II is wrapped by failing together with the injected error, and the outer
    // executor must hand back that same error.
    test::check_inner_error_stops<T>(
        ok(make_dct4_radix2<T>(16, test::failing<T>(ok(plan_dct2<T>(8)), 2, injected))), injected);
    test::check_inner_error_stops<T>(
        ok(make_dct4_mixed_radix2<T>(14, test::failing<T>(ok(plan_dct2<T>(7)), 2, injected))), injected);
}

TYPED_TEST(Dct4HalfTest, ConstructionRefusesWhatItCannotServe) {
    using T = TypeParam;
    // The inner length must be exactly N/2. 16 is not 64/2 and 22 is not 46/2, so both
    // constructions panic with this text.
    const std::string msg = "DCT-II even length DCTs must be half of DCT-IV";
    test::expect_panic_containing([] { (void)make_dct4_radix2<T>(64, test::direct_dct2<T>(16)); }, msg);
    test::expect_panic_containing([] { (void)make_dct4_mixed_radix2<T>(46, test::direct_dct2<T>(22)); }, msg);
    // Radix 2 recombines N/4 pairs from each end: N = 2 mod 4 would leave
    // outputs unwritten, so it is refused.
    test::expect_panic_containing([] { (void)make_dct4_radix2<T>(46, test::direct_dct2<T>(23)); }, "multiple of 4");
    // Odd N is refused by mixed radix 2 even though 22 is floor(45/2).
    test::expect_panic_containing([] { (void)make_dct4_mixed_radix2<T>(45, test::direct_dct2<T>(22)); }, "even length");
}

TYPED_TEST(Dct4HalfTest, HugeTableIsOutOfMemory) {
    using T = TypeParam;
    // At N = 2^62 the allocation fails, and the error reports the half length: 2^61 for radix 2,
    // and 2^61 + 1 for mixed radix 2 at N = 2^62 + 2.
    const std::uint64_t n = std::uint64_t(1) << 62;
    auto r = make_dct4_radix2<T>(n, test::direct_dct2<T>(n / 2));
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error(), DctError::out_of_memory(n / 2));
    auto m = make_dct4_mixed_radix2<T>(n + 2, test::direct_dct2<T>(n / 2 + 1));
    ASSERT_FALSE(m);
    EXPECT_EQ(m.error(), DctError::out_of_memory(n / 2 + 1));
}

}  // namespace
}  // namespace kelto
