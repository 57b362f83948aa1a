// The AVX2/FMA DCT-II butterflies that run full groups of blocks one per lane
// and the rest one block at a time, through one kernel over the lane type (3
// to 6, 9, 49, f32 7: f32 blocks shorter than a register and f64 3 are
// regrouped from whole registers, 5 and 9 negate fused sums) or through a
// group kernel beside a one-block kernel (7, 11, 13, 17, 19, 23, 25, 27, 29,
// 31, 32, 36, 37, 64), and the composites that call the latter (128, 256,
// 512, 216) or hand a whole group's sequences to them in one call (81, 243):
// a batch of two full groups and a left-over
// block gives every block the bits of a single call, in place and out of
// place, on inputs that expose a changed grouping or sign: values spread over
// many binary orders of magnitude, scattered signed zeros, and blocks of
// zeros only, in every lane position. Skipped without AVX2/FMA.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <random>
#include <span>
#include <vector>

#include "avx_test_support.h"
#include "butterfly_checks.h"
#include "reference.h"

namespace kelto {
namespace {

using test::bits_of;
using test::kAvxLanes;

// Block b of `blocks`: blocks 1 and L + 2 are zeros only (-0, then mixed
// signs); elsewhere values of random sign and exponent in [-20, 20], one in
// eight of them a zero of random sign.
template <class T>
std::vector<T> scattered_batch(std::size_t n, std::size_t blocks, unsigned seed) {
    std::mt19937_64 gen(seed);
    std::uniform_real_distribution<double> mant(0.5, 1.0);
    std::uniform_int_distribution<int> expo(-20, 20), pick(0, 7);
    std::vector<T> x(n * blocks);
    for (std::size_t b = 0; b < blocks; ++b)
        for (std::size_t i = 0; i < n; ++i) {
            const bool neg = pick(gen) % 2 == 1;
            T v;
            if (b == 1)
                v = T(-0.0);
            else if (b == kAvxLanes<T> + 2 || pick(gen) == 0)
                v = neg ? T(-0.0) : T(0.0);
            else
                v = T(std::ldexp(mant(gen), expo(gen)));
            x[b * n + i] = neg && v != T(0) ? -v : v;
        }
    return x;
}

// Five kinds of block in turn, started at `shift` so every kind sits in every
// lane over shifts 0 .. 4: values over 2^-24 .. 2^24, +0, -0, zeros of both
// signs around one large and one tiny value, plain random values.
template <class T>
std::vector<T> kinds_batch(std::size_t n, std::size_t blocks, unsigned shift) {
    std::mt19937_64 gen(n + 100 * shift);
    std::uniform_real_distribution<double> unit(-1.0, 1.0);
    std::uniform_int_distribution<int> exponent(-24, 24), at(0, int(n) - 1), coin(0, 1);
    std::vector<T> batch;
    for (std::size_t b = 0; b < blocks; ++b) {
        std::vector<T> x(n);
        switch ((b + shift) % 5) {
            case 0:
                for (T& v : x) v = T(std::ldexp(unit(gen), exponent(gen)));
                break;
            case 1:
                break;
            case 2:
                for (T& v : x) v = T(-0.0);
                break;
            case 3:
                for (T& v : x) v = coin(gen) ? T(-0.0) : T(0);
                x[at(gen)] = T(std::ldexp(unit(gen), 20));
                x[at(gen)] = T(std::ldexp(unit(gen), -20));
                break;
            default:
                x = test::random_signal<T>(n, unsigned(b + 40 * shift));
        }
        batch.insert(batch.end(), x.begin(), x.end());
    }
    return batch;
}

template <class T>
class AvxDct2GroupedBatches : public ::testing::Test {};
using Precisions = ::testing::Types<float, double>;
TYPED_TEST_SUITE(AvxDct2GroupedBatches, Precisions);

TYPED_TEST(AvxDct2GroupedBatches, EveryBlockHasTheBitsOfASingleCall) {
    using T = TypeParam;
    KELTO_SKIP_WITHOUT_AVX("the vectorised butterflies");
    const std::size_t blocks = 2 * kAvxLanes<T> + 1;
    for (std::size_t n : {3, 4, 5, 6, 7, 9, 11, 13, 17, 19, 23, 25, 27, 29, 31, 32, 36, 37, 49, 64, 81, 128, 216, 243, 256, 512}) {
        const auto ex = test::dct2_cell<T>(n);
        ASSERT_TRUE(ex) << n;
        std::vector<std::vector<T>> batches;
        for (unsigned seed : {1u, 2u, 3u}) batches.push_back(scattered_batch<T>(n, blocks, seed));
        for (unsigned shift = 0; shift < 5; ++shift) batches.push_back(kinds_batch<T>(n, blocks, shift));
        for (std::size_t c = 0; c < batches.size(); ++c) {
            SCOPED_TRACE(testing::Message() << "length " << n << ", batch " << c);
            const auto& x = batches[c];
            std::vector<T> in_place = x, out(x.size(), T(7));
            ASSERT_TRUE(ex->execute(in_place));
            ASSERT_TRUE(ex->execute_out_of_place(x, out));
            for (std::size_t b = 0; b < blocks; ++b) {
                std::vector<T> one(x.begin() + b * n, x.begin() + (b + 1) * n);
                ASSERT_TRUE(ex->execute(one));
                for (std::size_t k = 0; k < n; ++k) {
                    ASSERT_EQ(bits_of(in_place[b * n + k]), bits_of(one[k])) << "in place, block " << b << ", output " << k;
                    ASSERT_EQ(bits_of(out[b * n + k]), bits_of(one[k])) << "out of place, block " << b << ", output " << k;
                }
            }
        }
    }
}

// Whole-register loads and stores near a block's end (the mirrored loads of
// the spread-lane prime kernels, their partial last register, the regrouped
// short groups) stay inside the data: a batch written into the front of a
// larger buffer, in place or out of place, leaves the values after it alone.
TYPED_TEST(AvxDct2GroupedBatches, NothingPastTheBatchIsWritten) {
    using T = TypeParam;
    KELTO_SKIP_WITHOUT_AVX("the vectorised butterflies");
    const T sentinel = T(-12345.5);
    for (std::size_t n : {3, 4, 5, 6, 7, 11, 13, 17, 19, 23, 29, 31, 37}) {
        const auto ex = test::dct2_cell<T>(n);
        ASSERT_TRUE(ex) << n;
        const std::size_t lanes = kAvxLanes<T>;
        for (std::size_t blocks : {std::size_t(1), lanes - 1, lanes, lanes + 1}) {
            SCOPED_TRACE(testing::Message() << "length " << n << ", " << blocks << " blocks");
            const auto x = test::random_signal<T>(n * blocks, unsigned(n + blocks));
            std::vector<T> in_place(x.size() + 16, sentinel), out(x.size() + 16, sentinel);
            std::copy(x.begin(), x.end(), in_place.begin());
            ASSERT_TRUE(ex->execute(std::span<T>(in_place.data(), x.size())));
            ASSERT_TRUE(ex->execute_out_of_place(x, std::span<T>(out.data(), x.size())));
            for (std::size_t i = x.size(); i < out.size(); ++i) {
                ASSERT_EQ(bits_of(in_place[i]), bits_of(sentinel)) << "in place, index " << i;
                ASSERT_EQ(bits_of(out[i]), bits_of(sentinel)) << "out of place, index " << i;
            }
            for (std::size_t i = 0; i < x.size(); ++i) ASSERT_EQ(bits_of(in_place[i]), bits_of(out[i])) << i;
        }
    }
}

}  // namespace
}  // namespace kelto
