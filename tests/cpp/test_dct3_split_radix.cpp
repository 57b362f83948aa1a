// The portable DCT-III split radix and the DST-III split radix over it:
// values, batches, exact impulse outputs, signed zeros, errors, construction.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "dct3_cache.h"
#include "executor_contract.h"
#include "inner_executors.h"
#include "reference.h"
#include "trig.h"
#include "type3/butterfly1.h"
#include "type3/fft.h"
#include "type3/split_radix.h"

namespace kelto {
namespace {

using test::ok;

// Each typed test runs for float and for double.
template <class T>
class Type3SplitRadixTest : public ::testing::Test {};
using Precisions = ::testing::Types<float, double>;
TYPED_TEST_SUITE(Type3SplitRadixTest, Precisions);

// Inner of length n: the cached executor when there is one, else the FFT-based one. Unlike the
// mixed-radix tests, length 1 gets no special case.
template <class T>
ExecutorHandle<T> dct3(std::uint64_t n) {
    auto b = dct3_cached<T>(n);
    return b ? *b : ok(make_dct3_fft<T>(n));
}
template <class T>
ExecutorHandle<T> dct_split(std::uint64_t n) {
    // Recurses with half and quarter inners until a length of 16 or less comes from dct3. For
    // example, 64 becomes a split radix over split 32 and the cached 16, and split 32 sits over
    // the cached 16 and 8.
    if (n <= 16) return dct3<T>(n);
    return ok(make_dct3_split_radix<T>(n, dct_split<T>(n / 2), dct_split<T>(n / 4)));
}
template <class T>
ExecutorHandle<T> dst_split(std::uint64_t n, ExecutorHandle<T> half, ExecutorHandle<T> quarter) {
    // create returns either the value or an error. On an error a failure is recorded and null is
    // returned; on success the value is moved into a shared handle.
    auto s = Dst3SplitRadix<T>::create(n, std::move(half), std::move(quarter));
    if (!s) {
        ADD_FAILURE() << dct_error_message(s.error());
        return nullptr;
    }
    return std::make_shared<const Dst3SplitRadix<T>>(std::move(*s));
}

TYPED_TEST(Type3SplitRadixTest, DctMatchesDirectSumInEveryOperation) {
    using T = TypeParam;
    // Over butterflies, over FFT-based inners with scratch, and nested.
    test::check_transform<T>(ok(make_dct3_split_radix<T>(8, dct3<T>(4), dct3<T>(2))), &test::ref_dct3<T>);
    test::check_transform<T>(ok(make_dct3_split_radix<T>(32, dct3<T>(16), dct3<T>(8))), &test::ref_dct3<T>);
    // The FFT-based inners of 64 and 32 take scratch, so the outer scratch is more than its block.
    test::check_transform<T>(ok(make_dct3_split_radix<T>(128, ok(make_dct3_fft<T>(64)), ok(make_dct3_fft<T>(32)))),
                             &test::ref_dct3<T>);
    for (std::uint64_t n : {256u, 1024u}) test::check_transform<T>(dct_split<T>(n), &test::ref_dct3<T>);
}

TYPED_TEST(Type3SplitRadixTest, DstMatchesDirectSumInEveryOperation) {
    using T = TypeParam;
    const auto one = std::make_shared<const Dct3Butterfly1<T>>();
    // For length 4 the quarter has length 1 and is served by a Butterfly1 built directly.
    test::check_transform<T>(dst_split<T>(4, dct3<T>(2), one), &test::ref_dst3<T>);
    test::check_transform<T>(dst_split<T>(32, dct3<T>(16), dct3<T>(8)), &test::ref_dst3<T>);
    test::check_transform<T>(dst_split<T>(64, dct_split<T>(32), dct3<T>(16)), &test::ref_dst3<T>);
    test::check_transform<T>(dst_split<T>(1024, dct_split<T>(512), dct_split<T>(256)), &test::ref_dst3<T>);
}

TYPED_TEST(Type3SplitRadixTest, ScratchIsTheBlockPlusTheLargerInnerNeed) {
    using T = TypeParam;
    const auto half = ok(make_dct3_fft<T>(64));
    const auto quarter = ok(make_dct3_fft<T>(32));
    // Scratch is one block of the outer length plus the larger of the two inner needs, and the
    // DST-III over the same inners asks for the same amount.
    const std::uint64_t want = 128 + std::max(half->scratch_length(), quarter->scratch_length());
    EXPECT_EQ(ok(make_dct3_split_radix<T>(128, half, quarter))->scratch_length(), want);
    EXPECT_EQ(dst_split<T>(128, half, quarter)->scratch_length(), want);
    // With the cached 16 and 8 as inners the total is 32, which holds only if both inners need no
    // scratch.
    EXPECT_EQ(ok(make_dct3_split_radix<T>(32, dct3<T>(16), dct3<T>(8)))->scratch_length(), 32u);
}

TYPED_TEST(Type3SplitRadixTest, ArgumentErrorsComeInTheFixedOrder) {
    using T = TypeParam;
    test::check_argument_errors<T>(ok(make_dct3_split_radix<T>(32, dct3<T>(16), dct3<T>(8))));
    test::check_argument_errors<T>(ok(make_dct3_split_radix<T>(128, ok(make_dct3_fft<T>(64)), ok(make_dct3_fft<T>(32)))));
    test::check_argument_errors<T>(dst_split<T>(32, dct3<T>(16), dct3<T>(8)));
    test::check_argument_errors<T>(dst_split<T>(128, ok(make_dct3_fft<T>(64)), ok(make_dct3_fft<T>(32))));
}

// Empty buffers: in place the scratch is still checked, out of place not.
TYPED_TEST(Type3SplitRadixTest, DstEmptyBuffers) {
    using T = TypeParam;
    const auto ex = dst_split<T>(32, dct3<T>(16), dct3<T>(8));
    std::vector<T> empty;
    EXPECT_TRUE(ex->execute_out_of_place_with_scratch(empty, empty, empty));
    auto r = ex->execute_with_scratch(empty, empty);
    ASSERT_FALSE(r);
    // The error reports 32 wanted and 0 given; 32 is the block alone, since these inners need no
    // scratch.
    EXPECT_EQ(r.error(), DctError::invalid_scratch_size(32, 0));
}

// x[0] = 1 gives 0.5 everywhere; x[1] = 1 gives the cosines of (2k+1) pi / 2N.
// For the DST-III the mirror images: x[N-1] = 1 gives +-0.5, x[0] = 1 the sines.
TYPED_TEST(Type3SplitRadixTest, ImpulsesGiveHalvesAndCosines) {
    using T = TypeParam;
    const double eps = std::is_same_v<T, float> ? 4e-7 : 8e-16;
    for (std::uint64_t n : {32u, 128u, 256u}) {
        SCOPED_TRACE(n);
        // For 32 the split radix is built directly from the cached 16 and 8; larger n use the
        // recursive helper.
        const auto dct = n == 32 ? ok(make_dct3_split_radix<T>(32, dct3<T>(16), dct3<T>(8))) : dct_split<T>(n);
        const auto dst = dst_split<T>(n, dct_split<T>(n / 2), dct_split<T>(n / 4));
        std::vector<T> x(n, T(0));
        x[0] = T(1);
        ASSERT_TRUE(dct->execute(x));
        // Exact equality: the impulse at 0 must come out as 0.5 with no rounding.
        for (std::size_t k = 0; k < n; ++k) ASSERT_EQ(x[k], T(0.5)) << k;
        std::fill(x.begin(), x.end(), T(0));
        x[n - 1] = T(1);
        ASSERT_TRUE(dst->execute(x));
        // Even k gives +0.5 and odd k gives -0.5, again bit exact.
        for (std::size_t k = 0; k < n; ++k) ASSERT_EQ(x[k], k % 2 ? T(-0.5) : T(0.5)) << k;
        std::fill(x.begin(), x.end(), T(0));
        x[1] = T(1);
        std::vector<T> y(n, T(0));
        // Two separate impulses: x[1] goes into the DCT-III and y[0] into the DST-III, and both
        // are compared after the two runs.
        y[0] = T(1);
        ASSERT_TRUE(dct->execute(x));
        ASSERT_TRUE(dst->execute(y));
        for (std::size_t k = 0; k < n; ++k) {
            const double a = M_PI * static_cast<double>(2 * k + 1) / static_cast<double>(2 * n);
            EXPECT_NEAR(x[k], std::cos(a), eps) << k;
            EXPECT_NEAR(y[k], std::sin(a), eps) << k;
        }
    }
}

// The odd outputs of the DST-III have their sign bits flipped: an all-zero
// block comes out as +0, -0, +0, -0, ...
TYPED_TEST(Type3SplitRadixTest, DstOddZerosComeOutNegative) {
    using T = TypeParam;
    const auto dst = dst_split<T>(32, dct3<T>(16), dct3<T>(8));
    // Two blocks of 32 zeros. out starts as ones, so the out-of-place run, which goes first while
    // x is still all zeros, must write every entry.
    std::vector<T> x(64, T(0));
    std::vector<T> out(64, T(1));
    ASSERT_TRUE(dst->execute_out_of_place(x, out));
    ASSERT_TRUE(dst->execute(x));
    for (std::size_t k = 0; k < 64; ++k) {
        // -0 compares equal to 0, so the sign is checked separately with signbit.
        EXPECT_EQ(x[k], T(0));
        EXPECT_EQ(std::signbit(x[k]), k % 2 == 1) << k;
        EXPECT_EQ(std::signbit(out[k]), k % 2 == 1) << k;
    }
}

TYPED_TEST(Type3SplitRadixTest, InnerErrorIsReturnedUnchangedAndStopsAtItsBlock) {
    using T = TypeParam;
    const auto injected = DctError::fft_error("inner failed");
    // Two quarter calls per block: after the single-block run and block 0,
    // call 4 is the first quarter of block 1.
    test::check_inner_error_stops<T>(
        ok(make_dct3_split_radix<T>(32, dct3<T>(16), test::failing<T>(dct3<T>(8), 4, injected))), injected);
}

TYPED_TEST(Type3SplitRadixTest, ConstructionRejectsWhatItCannotServe) {
    using T = TypeParam;
    // The panic text must match exactly, including the two values the assertion prints, for the
    // DCT-III and the DST-III alike.
    test::expect_panic([] { (void)make_dct3_split_radix<T>(32, dct3<T>(16), dct3<T>(4)); },
                       "assertion `left == right` failed: Invalid DCT was received, quarter size is not multiple of "
                       "half for Split-Radix DCT-III\n  left: 16\n right: 8");
    test::expect_panic([] { (void)Dst3SplitRadix<T>::create(32, dct3<T>(16), dct3<T>(4)); },
                       "assertion `left == right` failed: Invalid DCT was received, quarter size is not multiple of "
                       "half for Split-Radix DST-III\n  left: 16\n right: 8");
    // A length the inner pair does not fit would index past its blocks.
    EXPECT_THROW((void)make_dct3_split_radix<T>(64, dct3<T>(16), dct3<T>(8)), Panic);
    // Length 16 over a half of 16 is refused the same way, as is 64 over 16 and 8 just above.
    EXPECT_THROW((void)Dst3SplitRadix<T>::create(16, dct3<T>(16), dct3<T>(8)), Panic);
}

TYPED_TEST(Type3SplitRadixTest, HugePlansReportOutOfMemory) {
    using T = TypeParam;
    // q = 2^61 makes the outer length 2^63, which still fits in 64 bits. Both builders fail the
    // allocation and report q.
    const std::uint64_t q = std::uint64_t{1} << 61;
    auto s = make_dct3_split_radix<T>(4 * q, test::direct_dct2<T>(2 * q), test::direct_dct2<T>(q));
    ASSERT_FALSE(s);
    EXPECT_EQ(s.error(), DctError::out_of_memory(q));
    auto d = Dst3SplitRadix<T>::create(4 * q, test::direct_dct2<T>(2 * q), test::direct_dct2<T>(q));
    ASSERT_FALSE(d);
    EXPECT_EQ(d.error(), DctError::out_of_memory(q));
}

}  // namespace
}  // namespace kelto
