// The FFT-based DCT-IV executors (odd lengths through a real FFT, even lengths
// through a complex FFT) and the DST-IV over a DCT-IV: values against the
// direct sums, the buffer contract, FFT scratch hand-over and failures, the
// constructors' panics and size checks.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

#include "executor_contract.h"
#include "fake_fft.h"
#include "inner_executors.h"
#include "reference.h"
#include "type4/dst.h"
#include "type4/fft_even.h"
#include "type4/fft.h"

namespace kelto {
namespace {

using test::Ld;
using test::ok;

// Every test below runs twice, once with float samples and once with double samples.
template <class T>
class Dct4FftTest : public ::testing::Test {};
using Precisions = ::testing::Types<float, double>;
TYPED_TEST_SUITE(Dct4FftTest, Precisions);

// Builds a real FFT of the full length n and wraps it in the odd-length DCT-IV executor. If the
// FFT cannot be created, its error goes to ok together with n instead of an executor.
template <class T>
ExecutorHandle<T> odd(std::uint64_t n) {
    auto fft = make_real_fft<T>(n);
    if (!fft) return ok<T>(std::unexpected(fft.error()), n);
    return ok(make_dct4_odd<T>(*fft), n);
}

// The even executor takes a forward complex FFT of the same length n, not of n/2.
template <class T>
ExecutorHandle<T> even(std::uint64_t n) {
    auto fft = make_complex_fft<T>(n, Direction::Forward);
    if (!fft) return ok<T>(std::unexpected(fft.error()), n);
    return ok(make_dct4_fft_even<T>(*fft), n);
}

// The DCT-IV executor of this file for any length.
template <class T>
ExecutorHandle<T> dct4(std::uint64_t n) {
    // Parity picks the engine: 7 goes to the real-FFT path, 10 to the complex-FFT path. So every
    // length from 1 upward has an executor.
    return n % 2 == 1 ? odd<T>(n) : even<T>(n);
}

// Primes, powers of two, smooth, 2 * prime, 4 * prime.
const std::vector<std::uint64_t> kLongLengths = {92, 94, 97, 101, 127, 128, 184, 256, 360, 1000, 1009, 1024, 2018, 2310, 4036, 4096, 4099};

TYPED_TEST(Dct4FftTest, EveryLengthMatchesTheDirectSum) {
    using T = TypeParam;
    for (std::uint64_t n = 1; n <= 64; ++n) {
        auto ex = dct4<T>(n);
        ASSERT_TRUE(ex);
        // Worked scratch sizes: odd n = 5 needs 3*5 + 4 + 2 = 21 samples, and even n = 8 needs 4*8
        // = 32.
        EXPECT_EQ(ex->length(), n);
        // Scratch in samples, the engine asking none of its own.
        EXPECT_EQ(ex->scratch_length(), n % 2 == 1 ? 3 * n + (n - 1) + 2 : 4 * n);
        test::check_transform<T>(ex, &test::ref_dct4<T>, static_cast<unsigned>(n));
    }
    // The long list also covers the sizes above 64 that each engine must handle, including 2 *
    // prime and 4 * prime even lengths.
    for (std::uint64_t n : kLongLengths) test::check_transform<T>(dct4<T>(n), &test::ref_dct4<T>, 4);
}

TYPED_TEST(Dct4FftTest, ImpulsesAndShortLengths) {
    using T = TypeParam;
    // Absolute tolerance of eight machine epsilons of T, about 9.5e-7 for float and 1.8e-15 for
    // double.
    const double eps = 8 * std::numeric_limits<T>::epsilon();
    // An impulse gives the quarter-wave cosines; 31 and 37 reach the two
    // different middle tails of the odd executor, 92 and 184 are planner
    // lengths of the even one.
    for (std::uint64_t n : {31ull, 37ull, 92ull, 184ull}) {
        std::vector<T> x(n, T(0));
        // A unit impulse at x[0] picks out the first column of the unnormalised DCT-IV, which is
        // cos(pi (2k+1) / (4n)).
        x[0] = T(1);
        ASSERT_TRUE(dct4<T>(n)->execute(x));
        for (std::uint64_t k = 0; k < n; ++k)
            EXPECT_NEAR(x[k], std::cos(M_PI * static_cast<double>(2 * k + 1) / (4.0 * n)), eps) << n << " " << k;
    }
    std::vector<T> one = {T(2)};
    ASSERT_TRUE(dct4<T>(1)->execute(one));
    // At length 1 the only term is x0 cos(pi/4), so an input of 2 gives 2 * sqrt(1/2), about
    // 1.414.
    EXPECT_NEAR(one[0], 2 * std::sqrt(0.5), eps);
    std::vector<T> three = {T(1), T(0.5), T(0.25)};
    ASSERT_TRUE(dct4<T>(3)->execute(three));
    // For n = 3 and k = 1, the cosines at the three inputs are cos(pi/4), cos(3pi/4) and
    // cos(5pi/4), which are +r, -r and -r with r = sqrt(1/2). That gives r * (1 - 0.5 - 0.25).
    EXPECT_NEAR(three[1], std::sqrt(0.5) * (1 - 0.5 - 0.25), eps);
    const double c1 = std::cos(M_PI / 8), c3 = std::cos(3 * M_PI / 8);
    std::vector<T> two = {T(1), T(2)};
    ASSERT_TRUE(dct4<T>(2)->execute(two));
    EXPECT_NEAR(two[0], c1 + 2 * c3, eps);
    // y1 = x0 cos(3pi/8) + x1 cos(9pi/8), and cos(9pi/8) = -cos(pi/8), which gives c3 - 2*c1.
    EXPECT_NEAR(two[1], c3 - 2 * c1, eps);
}

TYPED_TEST(Dct4FftTest, ArgumentErrorsComeInOrder) {
    using T = TypeParam;
    for (std::uint64_t n : {2ull, 3ull, 4ull, 31ull, 92ull}) {
        auto ex = dct4<T>(n);
        test::check_argument_errors<T>(ex);
        // The executor's own reported scratch length is passed in, so the helper is checked
        // against exactly what the executor asks for.
        test::check_short_scratch_without_blocks<T>(ex, ex->scratch_length());
    }
}

// An FFT that reports a scratch of its own gets exactly that many complex
// values after the executor's work area, and the results do not change.
TYPED_TEST(Dct4FftTest, TheFftGetsExactlyItsOwnScratch) {
    using T = TypeParam;
    for (std::uint64_t n : {1ull, 5ull, 31ull, 99ull}) {
        auto fft = std::make_shared<const test::WrappedRealFft<T>>(*make_real_fft<T>(n), 3);
        auto ex = ok(make_dct4_odd<T>(fft), n);
        ASSERT_TRUE(ex);
        // The wrapper's 3 complex values add 6 samples. For n = 5 that makes 15 + 4 + 2 + 6 = 27.
        EXPECT_EQ(ex->scratch_length(), 3 * n + (n - 1) + 2 + 6);
        test::check_transform<T>(ex, &test::ref_dct4<T>);
    }
    for (std::uint64_t n : {2ull, 6ull, 92ull}) {
        auto fft = std::make_shared<const test::WrappedComplexFft<T>>(*make_complex_fft<T>(n, Direction::Forward), 5);
        auto ex = ok(make_dct4_fft_even<T>(fft), n);
        ASSERT_TRUE(ex);
        // Here 5 complex values add 10 samples, so n = 92 asks for 368 + 10 = 378.
        EXPECT_EQ(ex->scratch_length(), 4 * n + 10);
        test::check_transform<T>(ex, &test::ref_dct4<T>);
    }
}

// A failure of the engine in the second of three blocks: `FftError` with the
// engine's text (an error of another kind is rendered into one), the first
// block done, the rest untouched in place and unwritten out of place.
TYPED_TEST(Dct4FftTest, AnFftFailureStopsAtItsBlock) {
    using T = TypeParam;
    const DctError plain = DctError::fft_error("engine gave up");
    const DctError other = DctError::cant_create_underlying_fft("no plan");
    for (const DctError& injected : {plain, other}) {
        // An injected FftError is expected unchanged. Any other kind is expected as an FftError
        // whose text is the injected error's rendered message.
        const DctError want = injected.kind == DctErrorKind::FftError ? injected : DctError::fft_error(dct_error_message(injected));
        // Length 7 exercises the real-FFT engine and length 10 the complex one, so the failure
        // path of both is covered.
        for (std::uint64_t n : {7ull, 10ull}) {
            ExecutorHandle<T> in_place, out_of_place;
            // Separate executors are built for the in-place and out-of-place runs. Each gets its
            // own wrapped engine with the injected error.
            for (auto* target : {&in_place, &out_of_place}) {
                if (n % 2 == 1) {
                    *target = ok(make_dct4_odd<T>(std::make_shared<const test::WrappedRealFft<T>>(
                                         *make_real_fft<T>(n), 0, 1, injected)),
                                     n);
                } else {
                    *target = ok(make_dct4_fft_even<T>(std::make_shared<const test::WrappedComplexFft<T>>(
                                         *make_complex_fft<T>(n, Direction::Forward), 0, 1, injected)),
                                     n);
                }
            }
            auto first = test::random_signal<T>(n, 5);
            auto buffer = first;
            auto rest = test::random_signal<T>(2 * n, 6);
            buffer.insert(buffer.end(), rest.begin(), rest.end());
            const auto original = buffer;
            // A healthy executor transforms the first block alone, giving the output the failing
            // run must still produce before it stops.
            ASSERT_TRUE(dct4<T>(n)->execute(first));

            auto r = in_place->execute(buffer);
            ASSERT_FALSE(r);
            EXPECT_EQ(r.error(), want);
            // The first block must hold its finished transform, and the two later blocks must
            // still hold the original samples.
            EXPECT_TRUE(test::same_bits(std::vector<T>(buffer.begin(), buffer.begin() + n), first));
            EXPECT_TRUE(test::same_bits(std::vector<T>(buffer.begin() + n, buffer.end()),
                                        std::vector<T>(original.begin() + n, original.end())));

            // The output is prefilled with 9 so that any sample written after the failure shows up
            // bit for bit.
            std::vector<T> out(3 * n, T(9));
            r = out_of_place->execute_out_of_place(original, out);
            ASSERT_FALSE(r);
            EXPECT_EQ(r.error(), want);
            EXPECT_TRUE(test::same_bits(std::vector<T>(out.begin(), out.begin() + n), first));
            EXPECT_TRUE(test::same_bits(std::vector<T>(out.begin() + n, out.end()), std::vector<T>(2 * n, T(9))));
        }
    }
}

TYPED_TEST(Dct4FftTest, ConstructorsRejectWhatTheirAlgorithmCannotServe) {
    using T = TypeParam;
    // The panic messages are compared as exact strings, so any change to their wording breaks
    // these checks.
    test::expect_panic([] { (void)make_dct4_odd<T>(*make_real_fft<T>(4)); }, "Dct4Odd size must be odd. Got 4");
    test::expect_panic([] { (void)make_dct4_fft_even<T>(*make_complex_fft<T>(5, Direction::Forward)); },
                       "Dct4FftEven size must be even. Got 5");
    test::expect_panic([] { (void)make_dct4_fft_even<T>(*make_complex_fft<T>(8, Direction::Inverse)); },
                       "assertion `left == right` failed: Dct4FftEven requires a forward FFT, but an inverse FFT was "
                       "provided\n  left: 1\n right: 0");
    // Length 0 is even and so passes the parity check; only the minimum-size check rejects it.
    test::expect_panic(
        [] {
            (void)make_dct4_fft_even<T>(std::make_shared<const test::FakeComplexFft<T>>(0, Direction::Forward, 0));
        },
        "Dct4FftEven size must be at least 2. Got 0");

    // Lengths or FFT scratch whose buffers cannot be counted in 64 bits.
    const std::uint64_t big = std::uint64_t{1} << 62;
    const std::uint64_t huge_scratch = std::uint64_t{1} << 63;
    // 2^62 + 1 is odd, so the parity check passes, but its scratch of 4n + 1 samples is 2^64 + 5,
    // which does not fit in 64 bits. The error carries the length and the FFT scratch of 0.
    auto r = make_dct4_odd<T>(std::make_shared<const test::FakeRealFft<T>>(big + 1, 0));
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error(), DctError::size_overflow(big + 1, 0));
    // An FFT scratch of 2^63 complex values is 2^64 samples, past the 64-bit range even for n = 5.
    r = make_dct4_odd<T>(std::make_shared<const test::FakeRealFft<T>>(5, huge_scratch));
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error(), DctError::size_overflow(5, huge_scratch));
    // For the even engine, 4 * 2^62 samples is exactly 2^64, one past the largest 64-bit count.
    r = make_dct4_fft_even<T>(std::make_shared<const test::FakeComplexFft<T>>(big, Direction::Forward, 0));
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error(), DctError::size_overflow(big, 0));
    r = make_dct4_fft_even<T>(std::make_shared<const test::FakeComplexFft<T>>(6, Direction::Forward, huge_scratch));
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error(), DctError::size_overflow(6, huge_scratch));
}

// ---------------------------------------------------------------- DST-IV

TYPED_TEST(Dct4FftTest, DstFourMatchesTheDirectSumOverEitherInner) {
    using T = TypeParam;
    for (std::uint64_t n = 1; n <= 64; ++n) {
        auto ex = ok(make_dst4_dct4<T>(dct4<T>(n)), n);
        ASSERT_TRUE(ex);
        EXPECT_EQ(ex->length(), n);
        // The DST-IV wrapper adds no scratch of its own; it asks for exactly what its inner DCT-IV
        // reports.
        EXPECT_EQ(ex->scratch_length(), dct4<T>(n)->scratch_length());
        test::check_transform<T>(ex, &test::ref_dst4<T>, static_cast<unsigned>(n));
    }
    for (std::uint64_t n : kLongLengths) test::check_transform<T>(ok(make_dst4_dct4<T>(dct4<T>(n)), n), &test::ref_dst4<T>, 4);
}

TYPED_TEST(Dct4FftTest, DstFourEdgeCases) {
    using T = TypeParam;
    const double eps = 8 * std::numeric_limits<T>::epsilon();
    std::vector<T> one = {T(1)};
    ASSERT_TRUE((*make_dst4_dct4<T>(dct4<T>(1)))->execute(one));
    // At length 1 the DST-IV reduces to x0 sin(pi/4).
    EXPECT_NEAR(one[0], std::sin(M_PI / 4), eps);
    for (std::uint64_t n : {5ull, 8ull, 31ull}) {
        auto ex = *make_dst4_dct4<T>(dct4<T>(n));
        std::vector<T> x(n, T(0));
        x[0] = T(1);
        ASSERT_TRUE(ex->execute(x));
        for (std::uint64_t k = 0; k < n; ++k)
            EXPECT_NEAR(x[k], std::sin(M_PI * static_cast<double>(2 * k + 1) / (4.0 * n)), eps);
        // The DST-IV is its own inverse up to N/2.
        const auto signal = test::random_signal<T>(n, 2);
        auto twice = signal;
        ASSERT_TRUE(ex->execute(twice));
        ASSERT_TRUE(ex->execute(twice));
        // The tolerance grows with n because the error from both passes builds up over n terms and
        // is scaled by n/2.
        for (std::uint64_t k = 0; k < n; ++k) EXPECT_NEAR(twice[k], signal[k] * T(n) / 2, 64 * eps * n);
    }
}

TYPED_TEST(Dct4FftTest, DstFourArgumentErrorsAndInnerScratch) {
    using T = TypeParam;
    for (std::uint64_t n : {2ull, 5ull, 8ull}) test::check_argument_errors<T>(*make_dst4_dct4<T>(dct4<T>(n)));
    // An inner that needs scratch gets exactly its own, also for an empty buffer.
    auto inner = std::make_shared<const test::WrappedComplexFft<T>>(*make_complex_fft<T>(6, Direction::Forward), 2);
    auto ex = *make_dst4_dct4<T>(*make_dct4_fft_even<T>(inner));
    const std::uint64_t s = ex->scratch_length();
    // Two complex values of FFT scratch add 4 samples to the even executor's 4*6 = 24, giving 28,
    // and the DST passes that total through.
    EXPECT_EQ(s, 4 * 6 + 4);
    test::check_short_scratch_without_blocks<T>(ex, s);
    test::check_transform<T>(ex, &test::ref_dst4<T>);
}

// The reversal comes before the inner call, so a failing block is left
// reversed in place, and out of place holds the reversed input.
TYPED_TEST(Dct4FftTest, DstFourInnerErrorLeavesItsBlockReversed) {
    using T = TypeParam;
    const std::uint64_t n = 5;
    const DctError injected = DctError::fft_error("inner failed");
    auto first = test::random_signal<T>(n, 5);
    auto input = first;
    auto rest = test::random_signal<T>(2 * n, 6);
    input.insert(input.end(), rest.begin(), rest.end());
    ASSERT_TRUE((*make_dst4_dct4<T>(dct4<T>(n)))->execute(first));
    // Reverse iterators from rend() - 2n to rend() - n walk indices 2n-1 down to n. For n = 5 that
    // is indices 9, 8, 7, 6, 5, the second block reversed.
    std::vector<T> reversed_second(input.rend() - 2 * n, input.rend() - n);

    auto in_place = *make_dst4_dct4<T>(test::failing<T>(dct4<T>(n), 1, injected));
    auto buffer = input;
    auto r = in_place->execute(buffer);
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error(), injected);
    EXPECT_TRUE(test::same_bits(std::vector<T>(buffer.begin(), buffer.begin() + n), first));
    // The failing second block holds its reversed samples, and the third block keeps the original
    // input.
    EXPECT_TRUE(test::same_bits(std::vector<T>(buffer.begin() + n, buffer.begin() + 2 * n), reversed_second));
    EXPECT_TRUE(test::same_bits(std::vector<T>(buffer.begin() + 2 * n, buffer.end()),
                                std::vector<T>(input.begin() + 2 * n, input.end())));

    auto out_of_place = *make_dst4_dct4<T>(test::failing<T>(dct4<T>(n), 1, injected));
    std::vector<T> out(3 * n, T(9));
    r = out_of_place->execute_out_of_place(input, out);
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error(), injected);
    EXPECT_TRUE(test::same_bits(std::vector<T>(out.begin(), out.begin() + n), first));
    EXPECT_TRUE(test::same_bits(std::vector<T>(out.begin() + n, out.begin() + 2 * n), reversed_second));
    // Out of place, the third block is never written, so it still holds the fill value 9.
    EXPECT_TRUE(test::same_bits(std::vector<T>(out.begin() + 2 * n, out.end()), std::vector<T>(n, T(9))));
}

TYPED_TEST(Dct4FftTest, DstFourNeedsAnInnerOfSomeLength) {
    using T = TypeParam;
    // An inner transform of length 0 is refused with a panic at construction, before any buffer is
    // touched.
    test::expect_panic([] { (void)make_dst4_dct4<T>(test::direct_dct2<T>(0)); },
                       "Dst4Dct4 needs an inner DCT-IV of length at least 1, got 0");
}

}  // namespace
}  // namespace kelto
