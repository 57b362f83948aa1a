// The FFT-based DCT-II against the direct sum, and its buffer contract.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "reference.h"
#include "type2/dct_fft.h"

namespace kelto {
namespace {

using test::Ld;

// Typed fixture, so every test below runs once with float samples and once with double samples.
template <class T>
class Dct2FftTest : public ::testing::Test {};
using Precisions = ::testing::Types<float, double>;
TYPED_TEST_SUITE(Dct2FftTest, Precisions);

// Plans the FFT-based executor for length n. On failure it records a non-fatal failure carrying
// the error text and returns nullptr, so the caller's ASSERT_TRUE ends the test.
template <class T>
ExecutorHandle<T> plan(std::uint64_t n) {
    auto p = make_dct2_fft<T>(n);
    if (!p) ADD_FAILURE() << "planning " << n << ": " << dct_error_message(p.error());
    return p ? *p : nullptr;
}

// Selected outputs of the direct DCT-II sum, for lengths where the full O(N^2)
// reference is too slow.
template <class T>
Ld direct_output(const std::vector<T>& x, long long k) {
    // Accumulates in Ld with one O(n) loop per requested index k. Checking a few dozen indices of
    // a length-65537 signal therefore stays cheap.
    const long long n = static_cast<long long>(x.size());
    Ld s = 0;
    for (long long j = 0; j < n; ++j) s += static_cast<Ld>(x[j]) * test::cos_frac((2 * j + 1) * k, 2 * n);
    return s;
}

TYPED_TEST(Dct2FftTest, MatchesDirectSumForShortLengths) {
    using T = TypeParam;
    // Covers every length from 1 to 100 and compares the whole output against test::ref_dct2.
    for (std::uint64_t n = 1; n <= 100; ++n) {
        auto ex = plan<T>(n);
        ASSERT_TRUE(ex);
        EXPECT_EQ(ex->length(), n);
        // Worked number: n = 10 expects 10 + 2 * (10 / 2 + 1) = 22 elements.
        EXPECT_EQ(ex->scratch_length(), n + 2 * (n / 2 + 1));  // FFTW needs no scratch
        auto x = test::random_signal<T>(n);
        auto want = test::ref_dct2(x);
        // execute transforms x in place, so x holds the output when it is compared with want.
        ASSERT_TRUE(ex->execute(x));
        EXPECT_LE(test::max_rel_error(x, want), test::tolerance<T>(n)) << "n = " << n;
    }
}

TYPED_TEST(Dct2FftTest, MatchesDirectSumForLongAndAwkwardLengths) {
    using T = TypeParam;
    // primes, powers of two, smooth, 2 * prime, prime * 2^k
    for (std::uint64_t n : {97ull, 1024ull, 1000ull, 998ull, 1312ull, 4099ull, 65536ull, 65537ull}) {
        auto ex = plan<T>(n);
        ASSERT_TRUE(ex);
        const auto x = test::random_signal<T>(n, 3);
        std::vector<T> y(n);
        ASSERT_TRUE(ex->execute_out_of_place(x, y));
        std::vector<long long> ks;
        // Samples about 61 indices evenly. For n = 1024 the step is 1024 / 61 + 1 = 17, giving k =
        // 0, 17, ..., 1020 (61 values). The next loop adds indices near both ends and the middle;
        // a repeated index is simply checked twice.
        for (long long k = 0; k < static_cast<long long>(n); k += static_cast<long long>(n / 61) + 1) ks.push_back(k);
        for (long long k : {1ll, 2ll, static_cast<long long>(n / 2), static_cast<long long>(n / 2 + 1),
                            static_cast<long long>(n - 2), static_cast<long long>(n - 1)})
            ks.push_back(k);
        std::vector<T> got;
        std::vector<Ld> want;
        for (long long k : ks) {
            got.push_back(y[k]);
            want.push_back(direct_output(x, k));
        }
        // Outputs are O(sqrt n) here; scale by the whole output's magnitude.
        Ld scale = 0;
        for (T v : y) scale = std::max(scale, std::fabs(static_cast<Ld>(v)));
        Ld worst = 0;
        for (std::size_t i = 0; i < ks.size(); ++i)
            worst = std::max(worst, std::fabs(static_cast<Ld>(got[i]) - want[i]));
        // Takes the worst absolute difference over the sampled indices and divides it by the
        // largest output magnitude. That ratio is held to the same tolerance as the full reference
        // comparison.
        EXPECT_LE(static_cast<double>(worst / scale), test::tolerance<T>(n)) << "n = " << n;
    }
}

TYPED_TEST(Dct2FftTest, LengthOneIsTheIdentity) {
    using T = TypeParam;
    auto ex = plan<T>(1);
    ASSERT_TRUE(ex);
    // Three samples with a length-1 plan form a batch of three blocks. Each output equals its
    // input, and EXPECT_EQ treats -0.0 and +0.0 as equal, so the sign of the zero is not pinned
    // here.
    std::vector<T> x = {T(0.75), T(-2.5), T(-0.0)};
    ASSERT_TRUE(ex->execute(x));
    EXPECT_EQ(x[0], T(0.75));
    EXPECT_EQ(x[1], T(-2.5));
    EXPECT_EQ(x[2], T(0));
}

TYPED_TEST(Dct2FftTest, BatchesEqualSingleCallsAndInPlaceEqualsOutOfPlace) {
    using T = TypeParam;
    for (std::uint64_t n : {41ull, 64ull, 1312ull}) {
        auto ex = plan<T>(n);
        ASSERT_TRUE(ex);
        // Three blocks of n. Seed 5 regenerates the same signal later to prove the out-of-place
        // source was not modified.
        const auto input = test::random_signal<T>(3 * n, 5);
        std::vector<T> batch = input;
        ASSERT_TRUE(ex->execute(batch));
        // Prefilled with 99 so that any element the out-of-place call leaves unwritten shows up as
        // a mismatch.
        std::vector<T> out(3 * n, T(99));
        std::vector<T> scratch(ex->scratch_length());
        ASSERT_TRUE(ex->execute_out_of_place_with_scratch(input, out, scratch));
        EXPECT_EQ(out, batch) << "n = " << n;
        EXPECT_EQ(input, test::random_signal<T>(3 * n, 5)) << "source written";
        for (int b = 0; b < 3; ++b) {
            // Each block transformed on its own must equal the matching block of the batched
            // result exactly.
            std::vector<T> one(input.begin() + b * n, input.begin() + (b + 1) * n);
            // Stale scratch contents must not matter.
            std::fill(scratch.begin(), scratch.end(), std::numeric_limits<T>::quiet_NaN());
            ASSERT_TRUE(ex->execute_with_scratch(one, scratch));
            EXPECT_TRUE(std::equal(one.begin(), one.end(), batch.begin() + b * n)) << "n = " << n << " block " << b;
        }
    }
}

TYPED_TEST(Dct2FftTest, MisalignedBuffersGiveTheSameTransform) {
    using T = TypeParam;
    // n = 1281. Starting both spans one element into their vectors shifts their addresses away
    // from the alignment of the vectors' own storage.
    const std::uint64_t n = 256 * 5 + 1;
    auto ex = plan<T>(n);
    ASSERT_TRUE(ex);
    const auto x = test::random_signal<T>(n, 9);
    const auto want = test::ref_dct2(x);
    // Buffer and scratch shifted by one element.
    std::vector<T> buf(n + 1), scratch(ex->scratch_length() + 1);
    std::copy(x.begin(), x.end(), buf.begin() + 1);
    ASSERT_TRUE(ex->execute_with_scratch(std::span<T>(buf).subspan(1), std::span<T>(scratch).subspan(1)));
    std::vector<T> got(buf.begin() + 1, buf.end());
    EXPECT_LE(test::max_rel_error(got, want), test::tolerance<T>(n));
}

// With n = 41, the cases show the reported error follows a fixed order. An input length of 83 (not
// a multiple of 41) wins over short scratch. Next comes an output length of 44 (not a multiple).
// Then come lengths 82 and 41, which differ. Short scratch is reported only when it is the sole
// fault.
TYPED_TEST(Dct2FftTest, ChecksComeInOrderAndTouchNothing) {
    using T = TypeParam;
    const std::uint64_t n = 41;
    auto ex = plan<T>(n);
    ASSERT_TRUE(ex);
    const std::uint64_t need = ex->scratch_length();
    std::vector<T> enough(need), short_scratch(need - 1);
    const auto orig = test::random_signal<T>(2 * n);

    struct Case {
        const char* what;
        std::size_t in, out, scratch;
        DctError expect;
    };
    const Case cases[] = {
        {"in not multiple, short scratch", 2 * n + 1, 2 * n + 1, need - 1, DctError::invalid_size_multiplier(2 * n + 1, n)},
        {"out not multiple", 2 * n, n + 3, need - 1, DctError::invalid_size_multiplier(n + 3, n)},
        {"sizes differ, short scratch", 2 * n, n, need - 1, DctError::out_of_place_size_doesnt_match(2 * n, n)},
        {"short scratch", 2 * n, 2 * n, need - 1, DctError::invalid_scratch_size(need, need - 1)},
    };
    for (const auto& c : cases) {
        // The distinct fill values 1, 7 and 3 let each buffer be checked afterwards for being
        // untouched by the failed call.
        std::vector<T> in(c.in, T(1)), out(c.out, T(7)), scratch(c.scratch, T(3));
        auto st = ex->execute_out_of_place_with_scratch(in, out, scratch);
        ASSERT_FALSE(st) << c.what;
        EXPECT_EQ(st.error(), c.expect) << c.what;
        EXPECT_EQ(out, std::vector<T>(c.out, T(7))) << c.what;
        EXPECT_EQ(scratch, std::vector<T>(c.scratch, T(3))) << c.what;
        // Only the first and last cases have equal lengths, so only they also exercise the
        // in-place call.
        if (c.in == c.out) {  // the in-place twin reports the same
            auto st2 = ex->execute_with_scratch(in, scratch);
            ASSERT_FALSE(st2) << c.what;
            EXPECT_EQ(st2.error(), c.expect) << c.what;
            EXPECT_EQ(in, std::vector<T>(c.in, T(1))) << c.what;
        }
    }

    // Exactly scratch_length succeeds; a zero-length buffer touches nothing.
    std::vector<T> buf = orig;
    EXPECT_TRUE(ex->execute_with_scratch(buf, enough));
    std::vector<T> empty, marked(need, T(5));
    // A length of zero counts as a multiple of n, so both calls succeed, and the scratch filled
    // with 5 must keep its contents.
    EXPECT_TRUE(ex->execute_with_scratch(empty, marked));
    EXPECT_TRUE(ex->execute_out_of_place_with_scratch(std::span<const T>(), empty, marked));
    EXPECT_EQ(marked, std::vector<T>(need, T(5)));
}

TYPED_TEST(Dct2FftTest, LengthsTheEngineRefusesFailPlanning) {
    using T = TypeParam;
    // Tries lengths 0, 2^31 and the largest uint64. Each must fail planning with
    // CantCreateUnderlyingFft and a non-empty message.
    for (std::uint64_t n : {std::uint64_t{0}, std::uint64_t{1} << 31, ~std::uint64_t{0}}) {
        auto p = make_dct2_fft<T>(n);
        ASSERT_FALSE(p) << n;
        EXPECT_EQ(p.error().kind, DctErrorKind::CantCreateUnderlyingFft) << n;
        EXPECT_FALSE(p.error().text.empty());
    }
}

}  // namespace
}  // namespace kelto
