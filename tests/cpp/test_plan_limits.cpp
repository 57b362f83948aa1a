// Lengths that could never run are refused by the public entry points before
// anything is built, so a huge request cannot exhaust the memory.
#include <gtest/gtest.h>

#include "planner.h"

namespace {

using kelto::DctError;
using kelto::DctErrorKind;
using kelto::Scaling;
using kelto::TransformKind;

// A length of 2^40 is refused as out_of_memory, with the requested length carried in the error.
// This holds for both element types, for DCT-II and DCT-IV under different scalings, and for both
// halves of the lapped pair.
TEST(PlanLimits, HugeLengthsAreRefusedBeforeBuilding) {
    const std::uint64_t two40 = 1ull << 40;
    EXPECT_EQ(kelto::plan_kind<double>(TransformKind::Dct2, two40, Scaling::None).error(),
              DctError::out_of_memory(two40));
    EXPECT_EQ(kelto::plan_kind<float>(TransformKind::Dct4, two40, Scaling::Ortho).error(),
              DctError::out_of_memory(two40));
    EXPECT_EQ(kelto::plan_mdct<double>(two40).error(), DctError::out_of_memory(two40));
    EXPECT_EQ(kelto::plan_imdct<float>(two40).error(), DctError::out_of_memory(two40));
    // Lengths from 2^59 up to 2^64 - 2 give SizeOverflow instead of out_of_memory. Only the kind
    // field is compared, so the other fields of these errors are left unchecked.
    for (std::uint64_t n : {1ull << 59, 1ull << 61, 1ull << 63, ~0ull - 1})
        EXPECT_EQ(kelto::plan_kind<float>(TransformKind::Dct8, n, Scaling::None).error().kind,
                  DctErrorKind::SizeOverflow);
}

// A length of (1 << 40) + 1 is both huge and odd, yet the expected error is only_even_transform,
// so the parity check runs before the size limit. Zero is refused before either check.
TEST(PlanLimits, OrderOfTheLappedTransformChecksIsKept) {
    EXPECT_EQ(kelto::plan_mdct<double>(0).error(), DctError::zero_sized_dct());
    EXPECT_EQ(kelto::plan_mdct<double>((1ull << 40) + 1).error(), DctError::only_even_transform((1ull << 40) + 1));
    EXPECT_EQ(kelto::plan_kind<double>(TransformKind::Dct1, 1, Scaling::None).error(),
              DctError::minimum_points(2, "DCT-I"));
}

// 2^20 points with Scale still plan, so the limit lies above this length. The plan's own length()
// must echo the requested length.
TEST(PlanLimits, LargeButReasonableLengthsStillPlan) {
    auto p = kelto::plan_kind<float>(TransformKind::Dct2, 1u << 20, Scaling::Scale);
    ASSERT_TRUE(p.has_value());
    EXPECT_EQ((*p)->length(), 1u << 20);
}

}  // namespace
