// Exact bits of the FFT-based executors and their thin wrappers. Each block's
// steps around the FFT (extension, pre-twiddle, spectrum completion, output
// formulas, folds, sign flips) are replayed here from the transform's
// definition with the same FFT in the middle, and compared bit for bit, so a
// regrouped sum, a multiplication turned into a division, a twiddle computed
// in the wrong precision or a lost signed zero shows up even where the
// long-double references cannot see it. Blocks of zeros of either sign are
// part of every input.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "aligned_buffer.h"
#include "complex.h"
#include "cpu_features.h"
#include "error.h"
#include "executor.h"
#include "fft_engine.h"
#include "fft_executor.h"
#include "mdct/imdct_fft.h"
#include "mdct/mdct_dct4.h"
#include "panic.h"
#include "reference.h"
#include "trig.h"
#include "type1/fft.h"
#include "type1/split_radix.h"
#include "type1/dst.h"
#include "type3/fft.h"
#include "dst3.h"
#include "type4/dst.h"
#include "type4/fft_even.h"
#include "type4/fft.h"
#include "type5/dct_fft.h"
#include "type5/dst_fft.h"
#include "type6/dct_fft.h"
#include "type6/dst_fft.h"
#include "type7/dct_fft.h"
#include "type7/dst_fft.h"
#include "type8/dct_fft.h"
#include "type8/dst_fft.h"

namespace kelto {
namespace {

using test::Ld;

// Replays, for float and double, the arithmetic each FFT-based executor does around its FFT and
// requires the executor's output to match bit for bit. DftReal and DftComplex are injected FFTs
// that compute a long-double DFT rounded once to T and fail unless sizes and scratch are exact.
// DirectSum plays the inner DCT for the wrapper executors, rounded once, and overwrites its
// scratch afterwards. expect_blocks runs an executor in place and out of place over the four
// blocks from blocks_of and checks each against a per-block replay. The real-FFT kinds are rows of
// RealFftKind with extend and extract lambdas; DCT-IV, DCT-III/DST-III, IMDCT, MDCT, DST-IV and
// split-radix DCT-I each have a dedicated replay.
template <class T>
class FftFidelity : public ::testing::Test {};
using Precisions = ::testing::Types<float, double>;
TYPED_TEST_SUITE(FftFidelity, Precisions);

template <class T>
bool same_bits(std::span<const T> a, std::span<const T> b) {
    // Byte comparison of the whole span, so signed zeros and NaN payloads count.
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(T)) == 0;
}

template <class T>
std::string show(std::span<const T> v) {
    std::string s;
    // The sign is printed apart from the magnitude so a -0 is visible in failure messages.
    for (T e : v) s += (std::signbit(e) ? " -" : " +") + std::to_string(std::fabs(static_cast<double>(e)));
    return s;
}

// Four blocks: random values, random values with zeros of both signs mixed
// in, all +0, all -0.
template <class T>
std::vector<T> blocks_of(std::size_t n, unsigned seed) {
    std::vector<T> x = test::random_signal<T>(n, seed);
    auto mixed = test::random_signal<T>(n, seed + 1);
    // Every third position becomes zero, alternating +0 at i = 0, -0 at i = 3, +0 at i = 6.
    for (std::size_t i = 0; i < n; i += 3) mixed[i] = (i / 3) % 2 == 0 ? T(0) : -T(0);
    x.insert(x.end(), mixed.begin(), mixed.end());
    x.insert(x.end(), n, T(0));
    x.insert(x.end(), n, -T(0));
    return x;
}

// The unnormalised DFT in long double, rounded once: a deterministic FFT
// stand-in that does not depend on buffer alignment.
template <class T>
void dft(const Complex<T>* in, std::size_t n, Complex<T>* out, std::size_t bins) {
    const Ld two_pi = 2 * std::acos(Ld(-1));
    for (std::size_t j = 0; j < bins; ++j) {
        Ld re = 0, im = 0;
        for (std::size_t m = 0; m < n; ++m) {
            // Reducing j * m modulo n keeps the angle within one turn before scaling; the sum
            // stays in long double and is rounded to T only once.
            const Ld a = -two_pi * static_cast<Ld>((j * m) % n) / static_cast<Ld>(n);
            const Ld c = std::cos(a), s = std::sin(a);
            re += in[m].re * c - in[m].im * s;
            im += in[m].re * s + in[m].im * c;
        }
        out[j] = {static_cast<T>(re), static_cast<T>(im)};
    }
}

template <class T>
std::vector<Complex<T>> real_dft(std::span<const T> u) {
    std::vector<Complex<T>> c(u.size());
    for (std::size_t i = 0; i < u.size(); ++i) c[i] = {u[i], T(0)};
    // Only the n / 2 + 1 non-negative bins are produced, matching a real FFT's output count.
    std::vector<Complex<T>> out(u.size() / 2 + 1);
    dft(c.data(), u.size(), out.data(), out.size());
    return out;
}

// Stand-ins that insist on exactly their own scratch.
template <class T>
class DftReal final : public RealToComplexFft<T> {
public:
    DftReal(std::uint64_t n, std::uint64_t scratch) : n_(n), scratch_(scratch) {}
    Status execute_with_scratch(std::span<const T> input, std::span<Complex<T>> output,
                                std::span<Complex<T>> scratch) const override {
        // Any other scratch, input or output size fails, so an executor passing the wrong buffers
        // cannot go unnoticed.
        if (scratch.size() != scratch_ || input.size() != n_ || output.size() != n_ / 2 + 1)
            return std::unexpected(DctError::fft_error("unexpected buffer sizes"));
        const auto spectrum = real_dft<T>(input);
        std::copy(spectrum.begin(), spectrum.end(), output.begin());
        return {};
    }
    std::uint64_t length() const override { return n_; }
    std::uint64_t scratch_length() const override { return scratch_; }

private:
    std::uint64_t n_, scratch_;
};

template <class T>
class DftComplex final : public ComplexFft<T> {
public:
    DftComplex(std::uint64_t n, std::uint64_t scratch) : n_(n), scratch_(scratch) {}
    Status execute_with_scratch(std::span<Complex<T>> buffer, std::span<Complex<T>> scratch) const override {
        if (scratch.size() != scratch_ || buffer.size() % n_ != 0)
            return std::unexpected(DctError::fft_error("unexpected buffer sizes"));
        for (std::size_t off = 0; off < buffer.size(); off += n_) {
            // Each block is copied first because dft writes its output over the buffer it would
            // read.
            std::vector<Complex<T>> in(buffer.begin() + off, buffer.begin() + off + n_);
            dft(in.data(), n_, buffer.data() + off, n_);
        }
        return {};
    }
    Direction direction() const override { return Direction::Forward; }
    std::uint64_t length() const override { return n_; }
    std::uint64_t scratch_length() const override { return scratch_; }

private:
    std::uint64_t n_, scratch_;
};

// A direct-sum inner executor, rounded once, that insists on exactly its own
// scratch and scribbles over it.
template <class T>
class DirectSum final : public DctExecutor<T> {
public:
    using Ref = std::vector<Ld> (*)(const std::vector<T>&);
    DirectSum(Ref ref, std::uint64_t n, std::uint64_t scratch) : ref_(ref), n_(n), scratch_(scratch) {}
    Status execute_with_scratch(std::span<T> buffer, std::span<T> scratch) const override {
        // The in-place call runs the out-of-place path on a copy, so the input is read before the
        // buffer is overwritten.
        return execute_out_of_place_with_scratch(std::vector<T>(buffer.begin(), buffer.end()), buffer, scratch);
    }
    Status execute_out_of_place_with_scratch(std::span<const T> input, std::span<T> output,
                                             std::span<T> scratch) const override {
        // The scratch must be exactly the reported size, checked before the shared checks done by
        // check_out_of_place.
        if (scratch.size() != scratch_) return std::unexpected(DctError::fft_error("inner scratch size"));
        if (auto st = check_out_of_place(input.size(), output.size(), n_, scratch.size(), scratch_); !st) return st;
        for (std::size_t off = 0; off < input.size(); off += n_) {
            const auto y = ref_(std::vector<T>(input.begin() + off, input.begin() + off + n_));
            for (std::size_t k = 0; k < n_; ++k) output[off + k] = static_cast<T>(y[k]);
        }
        // Scratch is overwritten after the work, so an outer executor keeping data in the inner
        // scratch across the call would see it replaced.
        for (T& s : scratch) s = T(7.25);
        return {};
    }
    std::uint64_t length() const override { return n_; }
    std::uint64_t scratch_length() const override { return scratch_; }

private:
    Ref ref_;
    std::uint64_t n_, scratch_;
};

// Runs `ex` in place and out of place (both with a zero-filled aligned scratch
// of exactly its length) and compares every block with `block_want`.
template <class T>
void expect_blocks(const ExecutorHandle<T>& ex, std::size_t in_len, std::size_t out_len, unsigned seed,
                   const std::function<std::vector<T>(std::span<const T>)>& block_want, bool in_place = true) {
    // in_len and out_len differ for the MDCT (2n in, n out) and the IMDCT (n in, 2n out); in_place
    // is false for both.
    ASSERT_TRUE(ex);
    SCOPED_TRACE("length " + std::to_string(ex->length()));
    const auto x = blocks_of<T>(in_len, seed);
    std::vector<T> want;
    // The replay runs on each of the four blocks independently and the results are concatenated.
    for (std::size_t off = 0; off < x.size(); off += in_len) {
        const auto y = block_want(std::span<const T>(x).subspan(off, in_len));
        want.insert(want.end(), y.begin(), y.end());
    }
    if (in_place) {
        auto buf = x;
        ASSERT_TRUE(ex->execute(buf));
        for (std::size_t b = 0; b < 4; ++b) {
            const std::span<const T> got(buf.data() + b * out_len, out_len), w(want.data() + b * out_len, out_len);
            EXPECT_TRUE(same_bits(got, w)) << "in place, block " << b << "\n got" << show(got) << "\nwant" << show(w);
        }
    }
    // The out-of-place run gets a zeroed aligned scratch of exactly the reported length and an
    // output prefilled with 99.
    auto scratch = *AlignedBuffer<T>::zeroed(ex->scratch_length());
    std::vector<T> out(4 * out_len, T(99));
    ASSERT_TRUE(ex->execute_out_of_place_with_scratch(x, out, scratch.span()));
    for (std::size_t b = 0; b < 4; ++b) {
        const std::span<const T> got(out.data() + b * out_len, out_len), w(want.data() + b * out_len, out_len);
        EXPECT_TRUE(same_bits(got, w)) << "out of place, block " << b << "\n got" << show(got) << "\nwant" << show(w);
    }
}

// ---- the kinds computed through one real FFT of an extended block ----

template <class T>
struct RealFftKind {
    const char* name;
    std::uint64_t min_n;
    // Real FFT length used for block length n.
    std::uint64_t (*fft_len)(std::uint64_t);
    // Factory taking the block length and the injected real FFT.
    PlanResult<T> (*build)(std::uint64_t, RealToComplexFftHandle<T>);
    // u from x (all M reals), y from the spectrum; nullptr extension: y = x/2.
    std::function<void(std::span<const T>, std::vector<T>&)> extend;
    std::function<void(const std::vector<Complex<T>>&, std::vector<T>&)> extract;
};

template <class T>
std::vector<RealFftKind<T>> real_fft_kinds() {
    const T half = T(0.5);
    using X = std::span<const T>;
    using U = std::vector<T>;
    using S = std::vector<Complex<T>>;
    return {
        {"DCT-I", 2, [](std::uint64_t n) { return 2 * n - 2; }, &Dct1Fft<T>::create_with_fft,
         [](X x, U& u) {
             const std::size_t n = x.size();
             for (std::size_t j = 0; j < n; ++j) u[j] = x[j];
             // Even extension of length 2n - 2; e.g. n = 4 gives u = x0 x1 x2 x3 x2 x1.
             for (std::size_t i = 0; i + 2 < n; ++i) u[n + i] = x[n - 2 - i];
         },
         [](const S& s, U& y) {
             // y[k] is the real part of bin k; the 2n - 2 point FFT has exactly n bins.
             for (std::size_t k = 0; k < y.size(); ++k) y[k] = s[k].re;
         }},
        {"DST-I", 1, [](std::uint64_t n) { return 2 * n + 2; }, &Dst1Fft<T>::create_with_fft,
         [](X x, U& u) {
             const std::size_t n = x.size();
             u[0] = T(0);
             for (std::size_t j = 0; j < n; ++j) u[1 + j] = x[j];
             u[n + 1] = T(0);
             // Odd extension of length 2n + 2; e.g. n = 2 gives u = 0 x0 x1 0 -x1 -x0.
             for (std::size_t i = 0; i < n; ++i) u[n + 2 + i] = -x[n - 1 - i];
         },
         [](const S& s, U& y) {
             for (std::size_t k = 0; k < y.size(); ++k) y[k] = T(-0.5) * s[k + 1].im;
         }},
        {"DCT-V", 1, [](std::uint64_t n) { return n == 1 ? std::uint64_t{2} : 2 * n - 1; },
         &Dct5Fft<T>::create_with_fft,
         [](X x, U& u) {
             const std::size_t n = x.size(), m = 2 * n - 1;
             u[0] = x[0];
             // Symmetric extension of length 2n - 1; e.g. n = 3 gives u = x0 x1 x2 x2 x1.
             for (std::size_t j = 1; j < n; ++j) u[j] = u[m - j] = x[j];
         },
         [half](const S& s, U& y) {
             for (std::size_t k = 0; k < y.size(); ++k) y[k] = half * s[k].re;
         }},
        {"DST-V", 1, [](std::uint64_t n) { return 2 * n + 1; }, &Dst5Fft<T>::create_with_fft,
         [](X x, U& u) {
             const std::size_t n = x.size();
             u[0] = T(0);
             for (std::size_t j = 0; j < n; ++j) {
                 u[j + 1] = x[j];
                 // e.g. n = 2 gives u = 0 x0 x1 -x1 -x0.
                 u[2 * n - j] = -x[j];
             }
         },
         [](const S& s, U& y) {
             for (std::size_t k = 0; k < y.size(); ++k) y[k] = T(-0.5) * s[k + 1].im;
         }},
        {"DCT-VI", 1, [](std::uint64_t n) { return 4 * n - 2; }, &Dct6Fft<T>::create_with_fft,
         [](X x, U& u) {
             const std::size_t n = x.size(), m = 4 * n - 2;
             std::fill(u.begin(), u.end(), T(0));
             for (std::size_t j = 0; j < n; ++j) u[2 * j + 1] = x[j];
             // Values sit at odd positions, and all but the last are mirrored; e.g. n = 2 gives u
             // = 0 x0 0 x1 0 x0.
             for (std::size_t j = 0; j + 1 < n; ++j) u[m - 1 - 2 * j] = x[j];
         },
         [half](const S& s, U& y) {
             for (std::size_t k = 0; k < y.size(); ++k) y[k] = half * s[k].re;
         }},
        {"DST-VI", 1, [](std::uint64_t n) { return 2 * n + 1; }, &Dst6Fft<T>::create_with_fft,
         [](X x, U& u) {
             const std::size_t n = x.size();
             u[0] = T(0);
             for (std::size_t j = 0; j < n; ++j) u[1 + j] = -x[n - 1 - j];
             // e.g. n = 2 gives u = 0 -x1 -x0 x0 x1; the readout below alternates the sign of its
             // factor.
             for (std::size_t j = 0; j < n; ++j) u[n + 1 + j] = x[j];
         },
         [](const S& s, U& y) {
             for (std::size_t k = 0; k < y.size(); ++k) y[k] = (k % 2 == 0 ? T(0.5) : T(-0.5)) * s[k + 1].im;
         }},
        {"DCT-VII", 1, [](std::uint64_t n) { return 4 * n - 2; }, &Dct7Fft<T>::create_with_fft,
         [half](X x, U& u) {
             const std::size_t n = x.size();
             std::fill(u.begin(), u.end(), T(0));
             u[0] = half * x[0];
             for (std::size_t j = 1; j < n; ++j) u[j] = x[j];
             // e.g. n = 2 gives u = x0/2 x1 0 -x0/2 -x1 0; only odd bins are read.
             for (std::size_t j = 0; j < n; ++j) u[2 * n - 1 + j] = -u[j];
         },
         [half](const S& s, U& y) {
             for (std::size_t k = 0; k < y.size(); ++k) y[k] = half * s[2 * k + 1].re;
         }},
        {"DST-VII", 1, [](std::uint64_t n) { return 2 * n + 1; }, &Dst7Fft<T>::create_with_fft,
         [](X x, U& u) {
             const std::size_t n = x.size();
             u[0] = T(0);
             for (std::size_t j = 1; j <= n; ++j) {
                 // The first half of u takes odd-indexed x and the rest even-indexed x backwards;
                 // e.g. n = 3 gives u = 0 -x1 -x2 -x0 x0 x2 x1.
                 const T w = j <= n / 2 ? x[2 * j - 1] : x[2 * (n - j)];
                 u[j] = -w;
                 u[2 * n + 1 - j] = w;
             }
         },
         [half](const S& s, U& y) {
             const std::size_t n = y.size();
             for (std::size_t k = 0; k < (n + 1) / 2; ++k) y[k] = half * s[2 * k + 1].im;
             // For n = 3: y0 = Im s1 / 2, y1 = Im s3 / 2, y2 = -Im s2 / 2.
             for (std::size_t k = (n + 1) / 2; k < n; ++k) y[k] = -half * s[2 * n - 2 * k].im;
         }},
        {"DCT-VIII", 1, [](std::uint64_t n) { return 8 * n + 4; }, &Dct8Fft<T>::create_with_fft,
         [](X x, U& u) {
             const std::size_t n = x.size(), m = 8 * n + 4;
             std::fill(u.begin(), u.end(), T(0));
             // e.g. n = 1 gives a 12-point u with x0 at positions 1 and 11 and zeros elsewhere.
             for (std::size_t j = 0; j < n; ++j) u[2 * j + 1] = u[m - 1 - 2 * j] = x[j];
         },
         [half](const S& s, U& y) {
             for (std::size_t k = 0; k < y.size(); ++k) y[k] = half * s[2 * k + 1].re;
         }},
        {"DST-VIII", 1, [](std::uint64_t n) { return n == 1 ? std::uint64_t{2} : 8 * n - 4; },
         &Dst8Fft<T>::create_with_fft,
         [half](X x, U& u) {
             const std::size_t n = x.size(), m = 8 * n - 4;
             std::fill(u.begin(), u.end(), T(0));
             for (std::size_t j = 0; j + 1 < n; ++j) {
                 u[2 * j + 1] = x[j];
                 u[m - 1 - 2 * j] = -x[j];
             }
             u[2 * n - 1] = half * x[n - 1];
             // The last value is halved; e.g. n = 2 gives u[1] = x0, u[11] = -x0, u[3] = x1/2,
             // u[9] = -x1/2 in a 12-point u.
             u[6 * n - 3] = -(half * x[n - 1]);
         },
         [](const S& s, U& y) {
             for (std::size_t k = 0; k < y.size(); ++k) y[k] = T(-0.5) * s[2 * k + 1].im;
         }},
    };
}

// Which kinds compute length 1 as x/2 without running the FFT.
bool halves_length_one(const std::string& name) {
    return name == "DCT-V" || name == "DCT-VI" || name == "DCT-VII" || name == "DST-VIII";
}

TYPED_TEST(FftFidelity, ExtendedBlocksAndSpectrumReadoutsAreExact) {
    using T = TypeParam;
    for (const auto& kind : real_fft_kinds<T>()) {
        SCOPED_TRACE(kind.name);
        for (std::uint64_t n : {1, 2, 3, 4, 5, 6, 7, 8, 11, 16, 17, 24}) {
            if (n < kind.min_n) continue;
            const std::uint64_t m = kind.fft_len(n);
            auto ex = kind.build(n, std::make_shared<const DftReal<T>>(m, 3));
            ASSERT_TRUE(ex) << n;
            // For these four kinds at length 1 the executor does not call the FFT, so the replay
            // halves directly.
            const bool shortcut = n == 1 && halves_length_one(kind.name);
            expect_blocks<T>(*ex, n, n, static_cast<unsigned>(n), [&](std::span<const T> x) {
                std::vector<T> y(n);
                if (shortcut) {
                    for (std::size_t i = 0; i < n; ++i) y[i] = T(0.5) * x[i];
                    return y;
                }
                // Prefilled with 12345 so a position the extension forgets to set stands out in
                // the result.
                std::vector<T> u(m, T(12345));
                kind.extend(x, u);
                kind.extract(real_dft<T>(u), y);
                return y;
            });
        }
    }
}

// ---- DCT-IV of odd length through a real FFT ----

template <class T>
std::vector<T> dct4_odd_block(std::span<const T> x) {
    const std::size_t n = x.size(), h = n / 2;
    auto e = [&](std::size_t m) -> T {
        // x extended with period 4n as x, negated reversed x, negated x, reversed x.
        m %= 4 * n;
        if (m < n) return x[m];
        if (m < 2 * n) return -x[2 * n - 1 - m];
        if (m < 3 * n) return -x[m - 2 * n];
        return x[4 * n - 1 - m];
    };
    std::vector<T> u(n);
    // Sampling at h + 4i picks each x once with a sign; e.g. n = 3, h = 1 gives u = x1, -x0, x2.
    for (std::size_t i = 0; i < n; ++i) u[i] = e(h + 4 * i);
    const auto v = real_dft<T>(u);
    std::vector<Complex<T>> w(n);
    w[0] = v[0];
    for (std::size_t j = 1; j <= h; ++j) {
        w[j] = v[j];
        // The upper bins are completed by conjugate symmetry from the lower half.
        w[n - j] = {v[j].re, -v[j].im};
    }
    const T s = std::is_same_v<T, float> ? T(0.70710677f) : T(0.7071067811865476);
    const T s0 = n % 4 == 1 ? T(1) : T(-1);
    const std::size_t quarter = n / 4;
    // Prefilled with 12345 so an output the formulas skip shows up.
    std::vector<T> y(n, T(12345));
    // Each step fills two outputs from the front and two from the back using bins 4t + 1 and 4t +
    // 3; e.g. n = 5 fills y0, y1, y3 and y4.
    for (std::size_t t = 0; t < quarter; ++t) {
        const T sigma = t % 2 == 0 ? T(1) : T(-1);
        const Complex<T> a = w[4 * t + 1], b = w[4 * t + 3];
        y[2 * t] = sigma * s * (a.re + a.im);
        y[2 * t + 1] = sigma * s * (b.im - b.re);
        y[n - 2 - 2 * t] = s0 * sigma * s * (b.re + b.im);
        y[n - 1 - 2 * t] = s0 * sigma * s * (a.re - a.im);
    }
    const T sigma = quarter % 2 == 0 ? T(1) : T(-1);
    // What is left in the middle is one output from bin 0 when n % 4 == 1, else three outputs from
    // bins 0 and n - 2; e.g. n = 3 runs no loop step and fills y0, y1, y2 here.
    if (n % 4 == 1) {
        y[h] = sigma * s * w[0].re;
    } else {
        const Complex<T> c = w[n - 2];
        y[h - 1] = sigma * s * (c.re + c.im);
        y[h + 1] = sigma * s * (c.im - c.re);
        y[h] = -sigma * s * w[0].re;
    }
    return y;
}

TYPED_TEST(FftFidelity, OddDctFourOutputsAreExact) {
    using T = TypeParam;
    for (std::uint64_t n : {1, 3, 5, 7, 9, 11, 31, 37, 41, 43}) {
        // The injected FFT has length n and a scratch of 2.
        auto ex = make_dct4_odd<T>(std::make_shared<const DftReal<T>>(n, 2));
        expect_blocks<T>(*ex, n, n, static_cast<unsigned>(n), &dct4_odd_block<T>);
    }
}

// ---- DCT-IV of even length through a complex FFT ----

template <class T>
Complex<T> unit(double t) {
    // The angle is rounded to T before sincospi, so the twiddle bits depend on T-precision angles.
    const auto sc = sincospi(static_cast<T>(t));
    return {sc.cos, sc.sin};
}

template <class T>
std::vector<T> dct4_even_block(std::span<const T> x) {
    const std::size_t n = x.size();
    const double four_n = 4.0 * static_cast<double>(n), eight_n = 8.0 * static_cast<double>(n);
    std::vector<Complex<T>> p(n), q(n);
    for (std::size_t k = 0; k < n; ++k) {
        const T a = x[k], b = x[n - 1 - k];
        // The angle is formed as (k * -2) / 4n in double; reordering this expression can change
        // its bits.
        const Complex<T> t1 = unit<T>((static_cast<double>(k) * -2.0) / four_n);
        const Complex<T> t2 = unit<T>((static_cast<double>(3 * k) * -2.0) / four_n);
        // p[k] = (a + ib) * t1 and q[k] = (a - ib) * t2, pairing x[k] with its mirror x[n-1-k].
        p[k] = {a * t1.re - b * t1.im, a * t1.im + b * t1.re};
        q[k] = {a * t2.re + b * t2.im, a * t2.im - b * t2.re};
    }
    std::vector<Complex<T>> fp(n), fq(n);
    dft(p.data(), n, fp.data(), n);
    dft(q.data(), n, fq.data(), n);
    std::vector<T> y(n);
    for (std::size_t k = 0; k < n; ++k) {
        // Even outputs read fp at k/2, odd outputs read fq at (k-1)/2, so only the first n/2 bins
        // of each are used.
        const Complex<T> v = k % 2 == 0 ? fp[k / 2] : fq[(k - 1) / 2];
        const Complex<T> t3 = unit<T>((static_cast<double>(2 * k + 1) * -2.0) / eight_n);
        // The real part of v * t3 is multiplied by 0.5.
        y[k] = (v.re * t3.re - v.im * t3.im) * T(0.5);
    }
    return y;
}

TYPED_TEST(FftFidelity, EvenDctFourTwiddlesAndOutputsAreExact) {
    using T = TypeParam;
    for (std::uint64_t n : {2, 4, 6, 10, 92, 116}) {
        // The injected complex FFT has length n and a scratch of 2.
        auto ex = make_dct4_fft_even<T>(std::make_shared<const DftComplex<T>>(n, 2));
        expect_blocks<T>(*ex, n, n, static_cast<unsigned>(n), &dct4_even_block<T>);
    }
}

// ---- DCT-III and DST-III through a complex FFT of the same length ----
// These plan their own engine FFT; the replay runs an engine FFT of the same
// length on an aligned buffer, as the executor does at the start of its
// aligned scratch.

template <class T>
void engine_fft(std::vector<Complex<T>>& c) {
    auto fft = make_complex_fft<T>(c.size(), Direction::Forward);
    // An ASSERT here only leaves this helper, not the calling test.
    ASSERT_TRUE(fft);
    auto buf = *AlignedBuffer<Complex<T>>::zeroed(c.size());
    std::copy(c.begin(), c.end(), buf.begin());
    ASSERT_TRUE((*fft)->execute_with_scratch(buf.span(), {}));
    std::copy(buf.begin(), buf.end(), c.begin());
}

template <class T, bool Sine>
std::vector<T> type3_block(std::span<const T> x) {
    const std::size_t n = x.size();
    const double four_n = 4.0 * static_cast<double>(n);
    auto at = [&](std::size_t i) { return Sine ? x[n - 1 - i] : x[i]; };  // the block reversed for DST-III
    std::vector<Complex<T>> c(n);
    // The first term is halved alone; the others are (a + ib) * t with b taken from the mirrored
    // index, each part divided by 2.
    c[0] = {at(0) / T(2), T(0)};
    for (std::size_t k = 1; k < n; ++k) {
        const Complex<T> t = unit<T>((static_cast<double>(k) * -2.0) / four_n);
        const T a = at(k), b = at(n - k);
        c[k] = {(a * t.re - b * t.im) / T(2), (a * t.im + b * t.re) / T(2)};
    }
    engine_fft(c);
    std::vector<T> y(n);
    // Even outputs come from the first (n+1)/2 bins and odd outputs from the last bins backwards,
    // negated for DST-III; e.g. n = 7 fills y1, y3, y5 from c6, c5, c4.
    for (std::size_t j = 0; j < (n + 1) / 2; ++j) y[2 * j] = c[j].re;
    for (std::size_t j = 0; j < n / 2; ++j) y[2 * j + 1] = Sine ? -c[n - 1 - j].re : c[n - 1 - j].re;
    return y;
}

TYPED_TEST(FftFidelity, TypeThreeTwiddlesPremultiplicationAndUnshuffleAreExact) {
    using T = TypeParam;
    // The vectorised 32-bit multiplier fuses its products; its bits are its own.
    if (std::is_same_v<T, float> && cpu_has_avx2_fma()) GTEST_SKIP() << "32-bit multiplier is fused here";
    for (std::uint64_t n : {1, 2, 6, 7, 17, 34, 92}) {
        // These factories plan their own engine FFT, which is why the replay runs engine_fft
        // instead of an injected DFT.
        expect_blocks<T>(*make_dct3_fft<T>(n), n, n, static_cast<unsigned>(n), &type3_block<T, false>);
        expect_blocks<T>(*make_dst3_fft<T>(n), n, n, static_cast<unsigned>(n), &type3_block<T, true>);
    }
}

// ---- IMDCT through a complex FFT of half the length ----

template <class T>
std::vector<T> imdct_block(std::span<const T> x) {
    const std::size_t n = x.size(), h = n / 2;
    const double step = 1.0 / static_cast<double>(n), offset = 1.0 / (8.0 * static_cast<double>(n));
    std::vector<Complex<T>> tw(h), c(h);
    for (std::size_t i = 0; i < h; ++i) {
        const double t = static_cast<double>(i) * step + offset;
        // The angle i/n + 1/(8n) is kept in double and evaluated before rounding to T, unlike
        // unit, which rounds the angle first.
        tw[i] = {static_cast<T>(cospi(t)), static_cast<T>(sinpi(t))};
    }
    for (std::size_t j = 0; j < h; ++j) {
        // Pairs even-indexed inputs from the front with odd-indexed inputs from the back.
        const T a = x[2 * j], b = x[n - 1 - 2 * j];
        c[j] = {-(a * tw[j].re + b * tw[j].im), a * tw[j].im - b * tw[j].re};
    }
    engine_fft(c);
    std::vector<T> y(2 * n, T(12345));
    for (std::size_t k = 0; k < h; ++k) {
        // Post-twiddle by the same tw table as the pre-twiddle.
        const T big_a = c[k].re * tw[k].re + c[k].im * tw[k].im;
        const T big_b = c[k].re * tw[k].im - c[k].im * tw[k].re;
        // For n = 4 (h = 2), k = 0 writes y5, y6, y2 and y1, and k = 1 writes y3, y0, y4 and y7,
        // covering all eight outputs.
        y[3 * n / 2 - 1 - 2 * k] = big_a;
        if (2 * k < h) {
            y[3 * n / 2 + 2 * k] = big_a;
            y[h + 2 * k] = big_b;
            y[h - 1 - 2 * k] = -big_b;
        } else {
            y[2 * k - h] = -big_a;
            y[h + 2 * k] = big_b;
            y[5 * n / 2 - 1 - 2 * k] = big_b;
        }
    }
    return y;
}

TYPED_TEST(FftFidelity, ImdctTwiddlesAndUnfoldingAreExact) {
    using T = TypeParam;
    for (std::uint64_t n : {4, 6, 10, 12, 64, 92}) {
        // The output has twice the input length, so the in-place run is skipped.
        expect_blocks<T>(*make_imdct_fft<T>(n), n, 2 * n, static_cast<unsigned>(n), &imdct_block<T>, false);
    }
}

// ---- the wrappers around an inner DCT-IV, DCT-I and DCT-III ----

TYPED_TEST(FftFidelity, MdctFoldIsExact) {
    using T = TypeParam;
    for (std::uint64_t n : {4, 6, 8, 10, 16, 22}) {
        // DirectSum insists on exactly 3 scratch, so the executor must hand the inner DCT-IV
        // exactly the scratch it reports.
        auto inner = std::make_shared<const DirectSum<T>>(&test::ref_dct4<T>, n, 3);
        expect_blocks<T>(*make_mdct_dct4<T>(inner), 2 * n, n, static_cast<unsigned>(n),
                         [&](std::span<const T> x) {
                             const std::size_t h = n / 2, mid = 3 * n / 2;
                             std::vector<T> f(n), y(n), s(3);
                             // Folds 2n inputs into n; e.g. n = 4 gives f0 = -(x6 + x5), f1 = -(x7
                             // + x4), f2 = x0 - x3, f3 = x1 - x2.
                             for (std::size_t j = 0; j < h; ++j) {
                                 f[j] = -(x[mid + j] + x[mid - 1 - j]);
                                 f[h + j] = x[j] - x[n - 1 - j];
                             }
                             EXPECT_TRUE(inner->execute_out_of_place_with_scratch(f, y, s));
                             return y;
                         },
                         false);
    }
}

TYPED_TEST(FftFidelity, DstFourReversalAndSignFlipsAreExact) {
    using T = TypeParam;
    for (std::uint64_t n : {1, 2, 3, 5, 8, 9, 12}) {
        auto inner = std::make_shared<const DirectSum<T>>(&test::ref_dct4<T>, n, 3);
        expect_blocks<T>(*make_dst4_dct4<T>(inner), n, n, static_cast<unsigned>(n), [&](std::span<const T> x) {
            // Replay: the input is reversed, run through DCT-IV, and every odd output is negated.
            std::vector<T> r(x.rbegin(), x.rend()), s(3);
            EXPECT_TRUE(inner->execute_with_scratch(r, s));
            for (std::size_t k = 1; k < n; k += 2) r[k] = -r[k];
            return r;
        });
    }
}

TYPED_TEST(FftFidelity, DctOneSplitRadixFoldAndInterleaveAreExact) {
    using T = TypeParam;
    for (std::uint64_t n : {3, 5, 11, 21}) {
        // n is odd, so the DCT-I half has h + 1 values and the DCT-III half h.
        const std::uint64_t h = n / 2;
        auto dct1 = std::make_shared<const DirectSum<T>>(&test::ref_dct1<T>, h + 1, 4);
        auto dct3 = std::make_shared<const DirectSum<T>>(&test::ref_dct3<T>, h, 2);
        expect_blocks<T>(*make_dct1_split_radix<T>(n, dct1, dct3), n, n, static_cast<unsigned>(n),
                         [&](std::span<const T> x) {
                             std::vector<T> a(h + 1), b(h), s1(4), s3(2), y(n);
                             // Mirrored sums feed the DCT-I and differences the DCT-III, with the
                             // middle value doubled as the last DCT-I input.
                             for (std::size_t i = 0; i < h; ++i) {
                                 a[i] = x[i] + x[n - 1 - i];
                                 b[i] = x[i] - x[n - 1 - i];
                             }
                             a[h] = T(2) * x[h];
                             EXPECT_TRUE(dct1->execute_with_scratch(a, s1));
                             EXPECT_TRUE(dct3->execute_with_scratch(b, s3));
                             // e.g. n = 5 gives y = a0, 2b0, a1, 2b1, a2.
                             for (std::size_t i = 0; i < h; ++i) {
                                 y[2 * i] = a[i];
                                 y[2 * i + 1] = T(2) * b[i];
                             }
                             y[n - 1] = a[h];
                             return y;
                         });
    }
}

}  // namespace
}  // namespace kelto
