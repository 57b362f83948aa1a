// What the DCT-III and DST-III planners build for a length, and the cells
// they share.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>

#include "cpu_features.h"
#include "dct3_cache.h"
#include "dst3_cache.h"
#include "executor_contract.h"
#include "planner.h"
#include "reference.h"
#include "type3/butterfly1.h"
#include "type3/fft.h"
#include "type3/mixed_radix3.h"
#include "type3/mixed_radix5.h"
#include "type3/mixed_radix9.h"
#include "type3/split_radix.h"

namespace kelto {
namespace {

using test::ok;

template <class T>
class Type3PlannerTest : public ::testing::Test {};
using Precisions = ::testing::Types<float, double>;
TYPED_TEST_SUITE(Type3PlannerTest, Precisions);

// For each cached length, every plan is the same shared handle and the one the cache returns,
// while the other precision gets a different object.
TYPED_TEST(Type3PlannerTest, CachedLengthsShareOneExecutorPerPrecision) {
    using T = TypeParam;
    using U = std::conditional_t<std::is_same_v<T, float>, double, float>;
    for (std::uint64_t n : {2u, 4u, 16u, 32u, 64u}) {
        const auto a = ok(plan_dct3<T>(n));
        EXPECT_EQ(a, ok(plan_dct3<T>(n))) << n;
        EXPECT_EQ(a, *dct3_cached<T>(n)) << n;
        // The casts to void* let handles of the two precisions be compared as addresses.
        EXPECT_NE(static_cast<const void*>(a.get()), static_cast<const void*>(ok(plan_dct3<U>(n)).get())) << n;
    }
    for (std::uint64_t n : {2u, 3u, 4u, 5u, 8u, 16u}) {
        const auto a = ok(plan_dst3<T>(n));
        EXPECT_EQ(a, ok(plan_dst3<T>(n))) << n;
        EXPECT_EQ(a, *dst3_cached<T>(n)) << n;
    }
    // The DST-III cache does not hold these lengths, yet plan_dst3 still serves them in the last
    // test.
    for (std::uint64_t n : {1u, 6u, 7u, 32u}) EXPECT_FALSE(dst3_cached<T>(n)) << n;
}

// The type the planner builds for an algorithm: the portable one, or its
// vectorised twin on a processor with AVX2 and FMA.
template <class T>
std::string algorithm(const char* portable, const char* avx) {
    // Vectorised names end in D for double or F for float.
    return cpu_has_avx2_fma() ? std::string(avx) + (std::is_same_v<T, double> ? "D" : "F") : std::string(portable);
}

template <class T>
std::string type_of(const ExecutorHandle<T>& ex) {
    // Names the dynamic type behind the handle, so the test reads the concrete class rather than
    // the interface.
    return executor_type_name(typeid(*ex));
}

TYPED_TEST(Type3PlannerTest, ChoosesTheAlgorithmOfTheLength) {
    using T = TypeParam;
    EXPECT_EQ(plan_dct3<T>(0).error(), DctError::zero_sized_dct());
    EXPECT_EQ(plan_dst3<T>(0).error(), DctError::zero_sized_dct());
    // Length 1 is built anew on each call.
    const auto one = ok(plan_dct3<T>(1));
    EXPECT_TRUE(std::dynamic_pointer_cast<const Dct3Butterfly1<T>>(one));
    // Two plans of length 1 are distinct objects, unlike the plans of cached lengths.
    EXPECT_NE(one, ok(plan_dct3<T>(1)));
    // 17, 2 * 17 and 128 * 17 all go to the FFT-based executor.
    for (std::uint64_t n : {17u, 34u, 2176u}) EXPECT_TRUE(std::dynamic_pointer_cast<const Dct3Fft<T>>(ok(plan_dct3<T>(n)))) << n;
    // 51 = 3 * 17: radix 3 over the FFT-based 17; 33: over the cached 11.
    const auto r51 = ok(plan_dct3<T>(51));
    EXPECT_EQ(type_of<T>(r51), algorithm<T>("Dct3MixedRadix3", "AvxDct3MixedRadix3"));
    EXPECT_EQ(ok(plan_dct3<T>(51))->scratch_length(), 51 + ok(plan_dct3<T>(17))->scratch_length());
    EXPECT_EQ(type_of<T>(ok(plan_dct3<T>(33))), algorithm<T>("Dct3MixedRadix3", "AvxDct3MixedRadix3"));
    // 45: radix 9 over the cached 5; 255: radix 5 over 51, radix 3 over 17.
    const auto r45 = ok(plan_dct3<T>(45));
    EXPECT_EQ(type_of<T>(r45), algorithm<T>("Dct3MixedRadixP<9>", "AvxDct3MixedRadix9"));
    EXPECT_EQ(r45->scratch_length(), 45 + ok(plan_dct3<T>(5))->scratch_length());
    EXPECT_EQ(type_of<T>(ok(plan_dct3<T>(255))), algorithm<T>("Dct3MixedRadixP<5>", "AvxDct3MixedRadix5"));
    // The chain nests: the scratch for 255 is its length plus the scratch of the plan for 51.
    EXPECT_EQ(ok(plan_dct3<T>(255))->scratch_length(), 255 + ok(plan_dct3<T>(51))->scratch_length());
    // Powers of two from 128 up go to the split radix; 16, 32 and 64 are cached cells, as the
    // first test shows.
    for (std::uint64_t n : {128u, 256u, 2048u})
        EXPECT_EQ(type_of<T>(ok(plan_dct3<T>(n))), algorithm<T>("Dct3SplitRadix", "AvxDct3SplitRadix")) << n;
    // DST-III plans of these powers of two are expected to be the portable split radix whatever
    // the processor.
    for (std::uint64_t n : {32u, 64u, 1024u})
        EXPECT_TRUE(std::dynamic_pointer_cast<const Dst3SplitRadix<T>>(ok(plan_dst3<T>(n)))) << n;
}

// Whatever the planner builds computes the transform.
TYPED_TEST(Type3PlannerTest, PlansMatchTheDirectSum) {
    using T = TypeParam;
    // The lengths cover 1, cached cells, the FFT-based 17, radix steps such as 45 and 255, and the
    // split radix at 128 and 512.
    for (std::uint64_t n : {1u, 2u, 3u, 5u, 9u, 13u, 16u, 17u, 32u, 36u, 45u, 64u, 128u, 255u, 512u})
        test::check_transform<T>(ok(plan_dct3<T>(n)), &test::ref_dct3<T>);
    for (std::uint64_t n : {1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u, 16u, 32u, 64u, 256u})
        test::check_transform<T>(ok(plan_dst3<T>(n)), &test::ref_dst3<T>);
}

}  // namespace
}  // namespace kelto
