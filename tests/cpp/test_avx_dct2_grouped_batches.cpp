// The AVX2/FMA DCT-II butterflies that run full groups of blocks one per lane
// and the rest one block at a time, through one kernel over the lane type (5,
// 9, 13: their outputs negate fused sums) or through a group kernel beside a
// one-block kernel (32, 64, 36), and the composites that call the latter
// (128, 256, 512, 216): a batch of two full groups and a left-over block
// gives every block the bits of a single call, in place and out of place, on
// inputs that expose a changed grouping or sign: values spread over many
// binary orders of magnitude, scattered signed zeros, and blocks of zeros
// only. Skipped without AVX2/FMA.
#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <random>
#include <type_traits>
#include <vector>

#include "butterfly_checks.h"
#include "cpu_features.h"
#include "dct2_cache.h"

namespace kelto {
namespace {

using test::bits_of;

template <class T>
constexpr std::size_t kLanes = std::is_same_v<T, float> ? 8 : 4;

// Block b of `blocks`: blocks 1 and L + 2 are zeros only (-0, then mixed
// signs); elsewhere values of random sign and exponent in [-20, 20], one in
// eight of them a zero of random sign.
template <class T>
std::vector<T> hard_batch(std::size_t n, std::size_t blocks, unsigned seed) {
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
            else if (b == kLanes<T> + 2 || pick(gen) == 0)
                v = neg ? T(-0.0) : T(0.0);
            else
                v = T(std::ldexp(mant(gen), expo(gen)));
            x[b * n + i] = neg && v != T(0) ? -v : v;
        }
    return x;
}

template <class T>
class AvxDct2GroupedBatches : public ::testing::Test {};
using Precisions = ::testing::Types<float, double>;
TYPED_TEST_SUITE(AvxDct2GroupedBatches, Precisions);

TYPED_TEST(AvxDct2GroupedBatches, EveryBlockHasTheBitsOfASingleCall) {
    using T = TypeParam;
    if (!cpu_has_avx2_fma())
        GTEST_SKIP() << "this processor lacks AVX2/FMA: the vectorised butterflies cannot run here";
    const std::size_t blocks = 2 * kLanes<T> + 1;
    for (std::size_t n : {5, 9, 13, 32, 64, 36, 128, 256, 512, 216}) {
        const auto ex = dct2_cached<T>(n);
        ASSERT_TRUE(ex.has_value()) << n;
        for (unsigned seed : {1u, 2u, 3u}) {
            SCOPED_TRACE(testing::Message() << "length " << n << ", seed " << seed);
            const auto x = hard_batch<T>(n, blocks, seed);
            std::vector<T> in_place = x, out(x.size(), T(7));
            ASSERT_TRUE((*ex)->execute(in_place));
            ASSERT_TRUE((*ex)->execute_out_of_place(x, out));
            for (std::size_t b = 0; b < blocks; ++b) {
                std::vector<T> one(x.begin() + b * n, x.begin() + (b + 1) * n);
                ASSERT_TRUE((*ex)->execute(one));
                for (std::size_t k = 0; k < n; ++k) {
                    ASSERT_EQ(bits_of(in_place[b * n + k]), bits_of(one[k])) << "in place, block " << b << ", output " << k;
                    ASSERT_EQ(bits_of(out[b * n + k]), bits_of(one[k])) << "out of place, block " << b << ", output " << k;
                }
            }
        }
    }
}

}  // namespace
}  // namespace kelto
