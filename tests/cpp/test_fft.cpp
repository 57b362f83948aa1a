// The FFT adaptor: direction and length, output counts, values against a
// direct DFT, batches, misaligned arrays, and the engine's failure texts.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <thread>
#include <vector>

#include "aligned_buffer.h"
#include "fft_engine.h"
#include "reference.h"

namespace kelto {
namespace {

using test::random_complex;
using test::Ld;

// Checks the engine's complex and real-to-complex FFT plans, for float and double, against a
// long-double direct DFT. Each test plans with make_complex_fft or make_real_fft and runs
// execute_with_scratch on one or more contiguous blocks of the plan's length. Every block is
// compared with direct_dft through max_error, against the per-precision test::tolerance. Other
// tests cover buffers that are not whole blocks, outputs one value off, arrays shifted one sample
// from alignment, and lengths the engine refuses, checking the error kind and text. A last test
// plans and runs from four threads at once.
template <class T>
class FftAdaptorTest : public ::testing::Test {};
using Precisions = ::testing::Types<float, double>;
TYPED_TEST_SUITE(FftAdaptorTest, Precisions);

// One reference bin kept in long double, so the comparison does not inherit T's rounding.
struct LdComplex {
    Ld re, im;
};

// X[k] = sum x[j] e^(sign 2 pi i jk/n), sign -1 forward.
template <class T>
std::vector<LdComplex> direct_dft(const Complex<T>* x, std::size_t n, int sign) {
    std::vector<LdComplex> out(n);
    for (std::size_t k = 0; k < n; ++k) {
        Ld re = 0, im = 0;
        for (std::size_t j = 0; j < n; ++j) {
            // The index product is reduced modulo n before doubling, so num stays below 2n
            // whatever j and k are; e.g. n = 8, j = 3, k = 5 gives 15 % 8 = 7 and num = 14.
            const long long num = 2 * static_cast<long long>((j * k) % n);
            const Ld c = test::cos_frac(num, static_cast<long long>(n));
            // The direction only flips the sine term; the cosine is even, so it is shared by both
            // signs.
            const Ld s = sign * test::sin_frac(num, static_cast<long long>(n));
            // Complex product x[j] * (c + i s), accumulated in long double.
            re += x[j].re * c - x[j].im * s;
            im += x[j].re * s + x[j].im * c;
        }
        out[k] = {re, im};
    }
    return out;
}

// The worst deviation is divided by the largest wanted component, floored at 1, so bins near zero
// are judged against the whole spectrum's scale; e.g. components up to 40 with a worst deviation
// of 4e-5 give 1e-6. Only want.size() entries of got are read, which lets callers pass a truncated
// spectrum.
template <class T>
double max_error(const Complex<T>* got, const std::vector<LdComplex>& want) {
    Ld scale = 1, worst = 0;
    for (std::size_t i = 0; i < want.size(); ++i) {
        scale = std::max({scale, std::fabs(want[i].re), std::fabs(want[i].im)});
        worst = std::max({worst, std::fabs(got[i].re - want[i].re), std::fabs(got[i].im - want[i].im)});
    }
    return static_cast<double>(worst / scale);
}

TYPED_TEST(FftAdaptorTest, ComplexMatchesDirectDftInBothDirections) {
    using T = TypeParam;
    for (Direction dir : {Direction::Forward, Direction::Inverse}) {
        for (std::uint64_t n : {1ull, 2ull, 3ull, 8ull, 17ull, 100ull, 127ull, 256ull}) {
            // Lengths cover 1, small primes, a prime near a power of two and powers of two, each
            // in both directions.
            auto fft = make_complex_fft<T>(n, dir);
            ASSERT_TRUE(fft) << n;
            EXPECT_EQ((*fft)->length(), n);
            EXPECT_EQ((*fft)->direction(), dir);
            // Complex plans report no scratch, which is why every call below passes an empty
            // scratch span.
            EXPECT_EQ((*fft)->scratch_length(), 0u);
            // Three blocks in one call; each must equal its own transform.
            const auto x = random_complex<T>(3 * n, static_cast<unsigned>(n));
            // The call works in place, so x is kept untouched as the input for the reference.
            auto buf = x;
            ASSERT_TRUE((*fft)->execute_with_scratch(buf, {}));
            for (std::size_t b = 0; b < 3; ++b) {
                // Forward maps to the -1 exponent sign used by direct_dft.
                auto want = direct_dft(x.data() + b * n, n, dir == Direction::Forward ? -1 : 1);
                EXPECT_LE(max_error(buf.data() + b * n, want), test::tolerance<T>(n))
                    << "n = " << n << " block " << b << " dir " << int(dir);
            }
        }
    }
}

TYPED_TEST(FftAdaptorTest, RealToComplexWritesHalfSpectrumPlusOne) {
    using T = TypeParam;
    for (std::uint64_t n : {1ull, 2ull, 7ull, 8ull, 41ull, 64ull, 99ull}) {
        auto fft = make_real_fft<T>(n);
        ASSERT_TRUE(fft) << n;
        EXPECT_EQ((*fft)->length(), n);
        EXPECT_EQ((*fft)->scratch_length(), 0u);
        // Both branches give n / 2 + 1 in integer arithmetic; e.g. n = 7 gives 4 bins and n = 8
        // gives 5.
        const std::size_t m = n % 2 == 1 ? (n + 1) / 2 : n / 2 + 1;
        const auto x = test::random_signal<T>(2 * n, 4);
        const auto x_copy = x;
        std::vector<Complex<T>> out(2 * m);
        // Two real blocks go in as one call, and 2 * m bins are expected out.
        ASSERT_TRUE((*fft)->execute_with_scratch(x, out, {}));
        EXPECT_EQ(x, x_copy) << "input written";
        for (std::size_t b = 0; b < 2; ++b) {
            std::vector<Complex<T>> xc(n);
            // Each real block is promoted to complex with zero imaginary part so direct_dft can
            // serve as its reference, then cut to the m non-negative bins.
            for (std::size_t j = 0; j < n; ++j) xc[j] = {x[b * n + j], T(0)};
            auto want = direct_dft(xc.data(), n, -1);
            want.resize(m);
            EXPECT_LE(max_error(out.data() + b * m, want), test::tolerance<T>(n)) << "n = " << n;
        }
        // One output value too many or too few is a run-time engine failure.
        for (std::size_t wrong : {2 * m - 1, 2 * m + 1}) {
            // An output of 2m - 1 or 2m + 1 is not two whole blocks of m bins, so the call must
            // fail as FftError with a non-empty text.
            std::vector<Complex<T>> bad(wrong);
            auto st = (*fft)->execute_with_scratch(x, bad, {});
            ASSERT_FALSE(st);
            EXPECT_EQ(st.error().kind, DctErrorKind::FftError);
            EXPECT_FALSE(st.error().text.empty());
        }
    }
}

TYPED_TEST(FftAdaptorTest, MisalignedArraysGiveTheSameResults) {
    using T = TypeParam;
    // Shifting by one T moves the Complex<T> array by half a complex value from the buffer's
    // alignment.
    const std::uint64_t n = 96;  // long enough for the SIMD kernels
    auto cfft = make_complex_fft<T>(n, Direction::Forward);
    auto rfft = make_real_fft<T>(n);
    ASSERT_TRUE(cfft && rfft);
    const auto x = random_complex<T>(n, 11);
    const auto want = direct_dft(x.data(), n, -1);

    // Complex, in place, at an offset of one sample from 32-byte alignment.
    for (std::size_t shift : {0u, 1u}) {
        // 2n + 2 reals leave room for n complex values after a one-real shift.
        auto raw = AlignedBuffer<T>::zeroed(2 * n + 2);
        ASSERT_TRUE(raw);
        // Views the reals from index shift onward as n complex pairs.
        auto* p = reinterpret_cast<Complex<T>*>(raw->data() + shift);
        std::copy(x.begin(), x.end(), p);
        ASSERT_TRUE((*cfft)->execute_with_scratch(std::span<Complex<T>>(p, n), {}));
        EXPECT_LE(max_error(p, want), test::tolerance<T>(n)) << "shift " << shift;
    }

    // Real to complex, input and output shifted independently.
    std::vector<T> reals(n);
    std::vector<Complex<T>> xc(n);
    for (std::size_t j = 0; j < n; ++j) {
        reals[j] = x[j].re;
        xc[j] = {x[j].re, T(0)};
    }
    auto rwant = direct_dft(xc.data(), n, -1);
    // With n = 96 the real transform yields 49 bins.
    rwant.resize(n / 2 + 1);
    for (std::size_t in_shift : {0u, 1u}) {
        for (std::size_t out_shift : {0u, 1u}) {
            auto in = AlignedBuffer<T>::zeroed(n + 1);
            // One spare real in each buffer allows the one-element shift; the output holds 2 * 49
            // + 1 = 99 reals.
            auto out = AlignedBuffer<T>::zeroed(2 * (n / 2 + 1) + 1);
            ASSERT_TRUE(in && out);
            std::copy(reals.begin(), reals.end(), in->data() + in_shift);
            auto* o = reinterpret_cast<Complex<T>*>(out->data() + out_shift);
            ASSERT_TRUE((*rfft)->execute_with_scratch(std::span<const T>(in->data() + in_shift, n),
                                                      std::span<Complex<T>>(o, n / 2 + 1), {}));
            EXPECT_LE(max_error(o, rwant), test::tolerance<T>(n)) << in_shift << out_shift;
        }
    }
}

TYPED_TEST(FftAdaptorTest, BufferNotAMultipleIsAnEngineFailure) {
    using T = TypeParam;
    auto cfft = make_complex_fft<T>(8, Direction::Forward);
    auto rfft = make_real_fft<T>(8);
    ASSERT_TRUE(cfft && rfft);
    // Twelve values are not a whole number of length-8 blocks, and the error text must name the
    // 12.
    std::vector<Complex<T>> buf(12);
    auto st = (*cfft)->execute_with_scratch(buf, {});
    ASSERT_FALSE(st);
    EXPECT_EQ(st.error().kind, DctErrorKind::FftError);
    EXPECT_NE(st.error().text.find("12"), std::string::npos) << st.error().text;
    std::vector<T> in(12);
    std::vector<Complex<T>> out(5);
    // Twelve reals are not whole blocks of 8 either; the output count does not match any block
    // count.
    auto st2 = (*rfft)->execute_with_scratch(in, out, {});
    ASSERT_FALSE(st2);
    EXPECT_EQ(st2.error().kind, DctErrorKind::FftError);
    // Zero blocks is fine.
    EXPECT_TRUE((*cfft)->execute_with_scratch({}, {}));
    EXPECT_TRUE((*rfft)->execute_with_scratch({}, {}, {}));
}

TYPED_TEST(FftAdaptorTest, ImpossibleLengthsFailWithTheEngineTextAlone) {
    using T = TypeParam;
    // Zero, 2^31 and the largest 64-bit value are all refused by both factories.
    for (std::uint64_t n : {std::uint64_t{0}, std::uint64_t{1} << 31, ~std::uint64_t{0}}) {
        auto c = make_complex_fft<T>(n, Direction::Forward);
        auto r = make_real_fft<T>(n);
        ASSERT_FALSE(c);
        ASSERT_FALSE(r);
        for (const DctError& e : {c.error(), r.error()}) {
            EXPECT_EQ(e.kind, DctErrorKind::CantCreateUnderlyingFft);
            // The text carries the decimal length, and dct_error_message returns that text alone,
            // with no prefix added.
            EXPECT_NE(e.text.find(std::to_string(n)), std::string::npos) << e.text;
            EXPECT_EQ(dct_error_message(e), e.text);
        }
    }
}

// Each thread writes only its own failures slot and the slots are read after every join, so no
// locking is needed.
TEST(FftAdaptorThreads, PlanningRunningAndReleasingFromSeveralThreads) {
    std::vector<std::thread> threads;
    std::vector<int> failures(4, 0);
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([t, &failures] {
            for (int i = 0; i < 40; ++i) {
                // Thread t uses lengths 16 + 40t to 55 + 40t, so no two threads plan the same
                // length.
                const std::uint64_t n = 16 + static_cast<std::uint64_t>(t * 40 + i);
                auto c = make_complex_fft<double>(n, Direction::Forward);
                auto r = make_real_fft<float>(n);
                if (!c || !r) {
                    ++failures[t];
                    continue;
                }
                std::vector<Complex<double>> buf(n, Complex<double>{1.0, 0.0});
                std::vector<float> in(n, 1.0f);
                std::vector<Complex<float>> out(n / 2 + 1);
                if (!(*c)->execute_with_scratch(buf, {}) || !(*r)->execute_with_scratch(in, out, {})) ++failures[t];
                // A constant's spectrum is n at 0 and nothing elsewhere.
                if (std::fabs(buf[0].re - static_cast<double>(n)) > 1e-9 || std::fabs(out[1].re) > 1e-3) ++failures[t];
            }
        });
    }
    for (auto& th : threads) th.join();
    EXPECT_EQ(failures, std::vector<int>(4, 0));
}

}  // namespace
}  // namespace kelto
