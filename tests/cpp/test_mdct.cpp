// The MDCT over a DCT-IV and the IMDCT through a half-length FFT: values
// against the direct sums, their frame contract (no in-place form, frame
// counts, scratch), time-domain alias cancellation, and their length errors.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "executor_contract.h"
#include "fake_fft.h"
#include "inner_executors.h"
#include "mdct_checks.h"
#include "mdct/imdct_fft.h"
#include "mdct/mdct_dct4.h"
#include "reference.h"
#include "trig.h"
#include "type4/fft_even.h"
#include "type4/fft.h"

namespace kelto {
namespace {

using test::Ld;
using test::ok;

template <class T>
class MdctTest : public ::testing::Test {};
using Precisions = ::testing::Types<float, double>;
TYPED_TEST_SUITE(MdctTest, Precisions);

template <class T>
ExecutorHandle<T> dct4(std::uint64_t n) {
    if (n % 2 == 1) return ok(make_dct4_odd<T>(*make_real_fft<T>(n)), n);
    return ok(make_dct4_fft_even<T>(*make_complex_fft<T>(n, Direction::Forward)), n);
}

template <class T>
ExecutorHandle<T> mdct(std::uint64_t n) {
    return ok(make_mdct_dct4<T>(test::exact_scratch<T>(dct4<T>(n))), n);
}

template <class T>
ExecutorHandle<T> imdct(std::uint64_t n) {
    return ok(make_imdct_fft<T>(n), n);
}

std::vector<std::uint64_t> test_lengths() {
    std::vector<std::uint64_t> lengths;
    for (std::uint64_t n = 4; n <= 64; n += 2) lengths.push_back(n);
    // powers of two, 2 * prime, 4 * prime, smooth
    for (std::uint64_t n : {92ull, 128ull, 202ull, 404ull, 1000ull, 1024ull, 2018ull, 2310ull, 4036ull, 4096ull})
        lengths.push_back(n);
    return lengths;
}

// Values against `ref` from `frames` frames of input, out of place; every
// frame equals its own single call, bit for bit; the input is left alone and
// the scratch beyond `scratch_length()` untouched.
template <class T>
void check_lapped(const ExecutorHandle<T>& ex, std::uint64_t in_len, std::uint64_t out_len, test::Reference<T> ref) {
    ASSERT_TRUE(ex);
    SCOPED_TRACE("length " + std::to_string(ex->length()));
    const std::uint64_t s = ex->scratch_length();
    std::vector<T> input;
    std::vector<T> singles;
    for (unsigned f = 0; f < 3; ++f) {
        const auto x = test::random_signal<T>(in_len, 20 + f);
        std::vector<T> y(out_len, T(-7));
        ASSERT_TRUE(ex->execute_out_of_place(x, y));
        EXPECT_LE(test::max_rel_error(y, ref(x)), test::tolerance<T>(in_len)) << "frame " << f;
        input.insert(input.end(), x.begin(), x.end());
        singles.insert(singles.end(), y.begin(), y.end());
    }
    const auto original = input;
    const T sentinel = T(12345.5);
    std::vector<T> scratch(s + 5, sentinel);
    std::vector<T> out(3 * out_len, T(-7));
    ASSERT_TRUE(ex->execute_out_of_place_with_scratch(input, out, scratch));
    EXPECT_TRUE(test::same_bits(out, singles)) << "three frames differ from three single calls";
    EXPECT_TRUE(test::same_bits(input, original)) << "the input was written";
    for (std::size_t i = s; i < scratch.size(); ++i) ASSERT_EQ(scratch[i], sentinel) << "scratch tail written at " << i;
}

TYPED_TEST(MdctTest, MdctMatchesTheDirectSum) {
    using T = TypeParam;
    for (std::uint64_t n : test_lengths()) {
        auto ex = mdct<T>(n);
        ASSERT_TRUE(ex);
        EXPECT_EQ(ex->length(), n);
        EXPECT_EQ(ex->scratch_length(), n + 4 * n);  // the fold, then the even DCT-IV's own
        check_lapped<T>(ex, 2 * n, n, &test::ref_mdct<T>);
    }
    // A frame holding one impulse gives the kernel's cosines.
    const long long n = 6;
    for (long long m : {0, 4, 11}) {
        std::vector<T> x(2 * n, T(0)), y(n);
        x[m] = T(1);
        ASSERT_TRUE(mdct<T>(n)->execute_out_of_place(x, y));
        for (long long k = 0; k < n; ++k)
            EXPECT_NEAR(y[k], double(test::cos_frac((2 * m + 1 + n) * (2 * k + 1), 4 * n)),
                        8 * std::numeric_limits<T>::epsilon());
    }
}

TYPED_TEST(MdctTest, ImdctMatchesTheDirectSum) {
    using T = TypeParam;
    for (std::uint64_t n : test_lengths()) {
        auto ex = imdct<T>(n);
        ASSERT_TRUE(ex);
        EXPECT_EQ(ex->length(), n);
        EXPECT_EQ(ex->scratch_length(), n);  // the engine asks no scratch of its own
        check_lapped<T>(ex, n, 2 * n, &test::ref_imdct<T>);
    }
    // N = 6 has an odd half length; a single coefficient gives the kernel.
    const long long n = 6;
    for (long long m : {0, 3, 5}) {
        std::vector<T> x(n, T(0)), y(2 * n, std::numeric_limits<T>::quiet_NaN());
        x[m] = T(1);
        ASSERT_TRUE(imdct<T>(n)->execute_out_of_place(x, y));
        for (long long j = 0; j < 2 * n; ++j)
            EXPECT_NEAR(y[j], double(test::cos_frac((2 * j + 1 + n) * (2 * m + 1), 4 * n)),
                        8 * std::numeric_limits<T>::epsilon());
    }
}

// IMDCT(MDCT(x)) is x plus its time-domain aliases, scaled by N/2.
TYPED_TEST(MdctTest, ImdctOfMdctIsTheAliasedFrame) {
    using T = TypeParam;
    for (std::uint64_t n : {4ull, 6ull, 10ull, 64ull, 92ull, 1000ull}) {
        const auto x = test::random_signal<T>(2 * n, 4);
        std::vector<T> c(n), y(2 * n);
        ASSERT_TRUE(mdct<T>(n)->execute_out_of_place(x, c));
        ASSERT_TRUE(imdct<T>(n)->execute_out_of_place(c, y));
        std::vector<Ld> want(2 * n);
        for (std::uint64_t j = 0; j < n; ++j) want[j] = Ld(n) / 2 * (Ld(x[j]) - Ld(x[n - 1 - j]));
        for (std::uint64_t j = n; j < 2 * n; ++j) want[j] = Ld(n) / 2 * (Ld(x[j]) + Ld(x[3 * n - 1 - j]));
        EXPECT_LE(test::max_rel_error(y, want), 4 * test::tolerance<T>(n)) << "n = " << n;
    }
}

// Princen-Bradley windowed frames with hop N, overlapped and added, give the
// signal back times N/2 wherever two frames overlap.
TYPED_TEST(MdctTest, WindowedOverlapAddReconstructsTheSignal) {
    using T = TypeParam;
    for (std::uint64_t n : {4ull, 6ull, 32ull, 250ull}) {
        test::check_windowed_overlap_add<T>(mdct<T>(n), imdct<T>(n), n, 6, 8);
    }
}

TYPED_TEST(MdctTest, LengthErrorsWithTheirTexts) {
    using T = TypeParam;
    struct Case {
        std::uint64_t n;
        DctError error;
        const char* text;
    };
    const std::vector<Case> cases = {
        {1, DctError::invalid_size_multiplier(1, 4), "Size 1 is assumed to be multiplier of 4 to execute many DFT, but it wasn't"},
        {2, DctError::invalid_size_multiplier(2, 4), "Size 2 is assumed to be multiplier of 4 to execute many DFT, but it wasn't"},
        {3, DctError::invalid_size_multiplier(3, 4), "Size 3 is assumed to be multiplier of 4 to execute many DFT, but it wasn't"},
        {5, DctError::invalid_size_multiplier(5, 2), "Size 5 is assumed to be multiplier of 2 to execute many DFT, but it wasn't"},
        {31, DctError::invalid_size_multiplier(31, 2), "Size 31 is assumed to be multiplier of 2 to execute many DFT, but it wasn't"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("n = " + std::to_string(c.n));
        auto m = make_mdct_dct4<T>(dct4<T>(c.n));
        ASSERT_FALSE(m);
        EXPECT_EQ(m.error(), c.error);
        EXPECT_EQ(dct_error_message(m.error()), c.text);
        auto i = make_imdct_fft<T>(c.n);
        ASSERT_FALSE(i);
        EXPECT_EQ(i.error(), c.error);
        EXPECT_EQ(dct_error_message(i.error()), c.text);
    }
    auto zero = make_imdct_fft<T>(0);
    ASSERT_FALSE(zero);
    EXPECT_EQ(zero.error(), DctError::invalid_size_multiplier(0, 4));
    // Frames that cannot be counted in 64 bits.
    const std::uint64_t big = std::uint64_t{1} << 63;
    auto r = make_imdct_fft<T>(big);
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error(), DctError::size_overflow(big, 0));
    r = make_mdct_dct4<T>(test::direct_dct2<T>(big));
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error(), DctError::size_overflow(big, 0));
    r = make_mdct_dct4<T>(test::direct_dct2<T>(8, std::numeric_limits<std::uint64_t>::max() - 3));
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error(), DctError::size_overflow(8, std::numeric_limits<std::uint64_t>::max() - 3));
}

TYPED_TEST(MdctTest, FrameChecksComeInOrder) {
    using T = TypeParam;
    const std::uint64_t n = 6;
    for (bool forward : {true, false}) {
        SCOPED_TRACE(forward ? "MDCT" : "IMDCT");
        auto ex = forward ? mdct<T>(n) : imdct<T>(n);
        const std::uint64_t in_block = forward ? 2 * n : n;
        const std::uint64_t out_block = forward ? n : 2 * n;
        const std::uint64_t s = ex->scratch_length();
        std::vector<T> scratch(s), short_scratch(s - 1), empty;

        // No in-place form, whatever the buffer, even empty.
        for (std::size_t len : {std::size_t{0}, std::size_t(n), std::size_t(2 * n)}) {
            std::vector<T> data(len, T(1));
            auto r = ex->execute(data);
            ASSERT_FALSE(r);
            EXPECT_EQ(r.error(), DctError::invalid_size_multiplier(n, 2 * n));
            r = ex->execute_with_scratch(data, scratch);
            ASSERT_FALSE(r);
            EXPECT_EQ(r.error(), DctError::invalid_size_multiplier(n, 2 * n));
            EXPECT_TRUE(test::same_bits(data, std::vector<T>(len, T(1))));
        }

        auto expect = [&](std::uint64_t in_len, std::uint64_t out_len, std::vector<T>& sc, const DctError& want) {
            std::vector<T> in(in_len, T(1)), out(out_len, T(3));
            auto r = ex->execute_out_of_place_with_scratch(in, out, sc);
            ASSERT_FALSE(r) << in_len << " -> " << out_len;
            EXPECT_EQ(r.error(), want) << in_len << " -> " << out_len;
            EXPECT_TRUE(test::same_bits(out, std::vector<T>(out_len, T(3))));
        };
        expect(in_block + 1, out_block, short_scratch, DctError::invalid_size_multiplier(in_block + 1, in_block));
        expect(in_block, out_block + 1, short_scratch, DctError::invalid_size_multiplier(out_block + 1, out_block));
        if (forward) {
            expect(4 * n, n, short_scratch, DctError::invalid_size_multiplier(n, 2 * n));
            expect(2 * n, 3 * n, short_scratch, DctError::invalid_size_multiplier(3 * n, n));
        } else {
            expect(n, 4 * n, short_scratch, DctError::invalid_size_multiplier(4 * n, 2 * n));
            expect(3 * n, 2 * n, short_scratch, DctError::invalid_size_multiplier(2 * n, 6 * n));
        }
        expect(in_block, out_block, short_scratch, DctError::invalid_scratch_size(s, s - 1));
        // Empty buffers: success with enough scratch, the scratch check otherwise.
        EXPECT_TRUE(ex->execute_out_of_place_with_scratch(empty, empty, scratch));
        auto r = ex->execute_out_of_place_with_scratch(empty, empty, short_scratch);
        ASSERT_FALSE(r);
        EXPECT_EQ(r.error(), DctError::invalid_scratch_size(s, s - 1));
    }
}

// An inner error on the second frame: returned unchanged, the first output
// block written, the later ones not.
TYPED_TEST(MdctTest, MdctInnerErrorStopsAtItsFrame) {
    using T = TypeParam;
    const std::uint64_t n = 8;
    const DctError injected = DctError::fft_error("inner failed");
    auto ex = *make_mdct_dct4<T>(test::failing<T>(dct4<T>(n), 1, injected));
    const auto x = test::random_signal<T>(6 * n, 3);
    std::vector<T> first(n), out(3 * n, T(9));
    ASSERT_TRUE(mdct<T>(n)->execute_out_of_place(std::vector<T>(x.begin(), x.begin() + 2 * n), first));
    auto r = ex->execute_out_of_place(x, out);
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error(), injected);
    EXPECT_TRUE(test::same_bits(std::vector<T>(out.begin(), out.begin() + n), first));
    EXPECT_TRUE(test::same_bits(std::vector<T>(out.begin() + n, out.end()), std::vector<T>(2 * n, T(9))));
}

// The MDCT asks its inner executor for its scratch at every call, so an inner
// scratch too large to sit beside the fold asks for more than any buffer.
TYPED_TEST(MdctTest, MdctScratchNeverWraps) {
    using T = TypeParam;
    const std::uint64_t max = std::numeric_limits<std::uint64_t>::max();
    auto ex = *make_mdct_dct4<T>(test::direct_dct2<T>(8, max - 8));
    EXPECT_EQ(ex->scratch_length(), max);
    std::vector<T> in(16), out(8), scratch(64);
    auto r = ex->execute_out_of_place_with_scratch(in, out, scratch);
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error(), DctError::invalid_scratch_size(max, 64));
}

// The IMDCT's FFT gets exactly its own scratch after the FFT buffer, and a
// failure of the engine becomes `FftError` with frames before it written.
TYPED_TEST(MdctTest, ImdctEngineFailureStopsAtItsFrame) {
    using T = TypeParam;
    const std::uint64_t n = 8;
    auto ex = imdct<T>(n);
    const auto x = test::random_signal<T>(3 * n, 3);
    std::vector<T> first(2 * n), out(6 * n, T(9));
    ASSERT_TRUE(ex->execute_out_of_place(std::vector<T>(x.begin(), x.begin() + n), first));
    // A failing engine cannot be planted through `make_imdct_fft`, so the
    // executor is assembled here around a wrapped FFT of N/2.
    auto twiddles = AlignedBuffer<Complex<T>>::zeroed_or_throw(n / 2);
    for (std::uint64_t i = 0; i < n / 2; ++i) {
        const double t = static_cast<double>(i) * (1.0 / n) + 1.0 / (8.0 * n);
        twiddles[i] = {static_cast<T>(cospi(t)), static_cast<T>(sinpi(t))};
    }
    const DctError injected = DctError::cant_create_underlying_fft("engine refused");
    auto fft = std::make_shared<const test::WrappedComplexFft<T>>(*make_complex_fft<T>(n / 2, Direction::Forward), 3, 1,
                                                                  injected);
    ImdctFft<T> wrapped(std::move(twiddles), fft, n, 3, n + 6);
    auto r = wrapped.execute_out_of_place(x, out);
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error(), DctError::fft_error(dct_error_message(injected)));
    EXPECT_TRUE(test::same_bits(std::vector<T>(out.begin(), out.begin() + 2 * n), first));
    EXPECT_TRUE(test::same_bits(std::vector<T>(out.begin() + 2 * n, out.end()), std::vector<T>(4 * n, T(9))));
}

}  // namespace
}  // namespace kelto
