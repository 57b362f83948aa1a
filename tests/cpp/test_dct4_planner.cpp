// The DCT-IV planner's choices: the radix tests in their order with the inner
// DCT-IV of N/p, the real FFT for odd lengths, radix 2 and mixed radix 2 over
// a DCT-II of N/2, and the complex FFT for the remaining multiples of 4.
#include <gtest/gtest.h>

#include <string>

#include <cstdint>
#include <string>

#include "executor_contract.h"
#include "planner.h"
#include "reference.h"
#include "type4/fft.h"
#include "type4/fft_even.h"
#include "type4/mixed_radix2.h"
#include "type4/radix11.h"
#include "type4/radix13.h"
#include "type4/radix17.h"
#include "type4/radix19.h"
#include "type4/radix2.h"
#include "type4/radix3.h"
#include "type4/radix5.h"
#include "type4/radix7.h"
#include "type4/radix9.h"

#include "cpu_features.h"

namespace kelto {
namespace {

// Every test below runs once with float and once with double, through the Precisions list
// registered on the next lines.
template <class T>
class PlanDct4Test : public ::testing::Test {};
using Precisions = ::testing::Types<float, double>;
TYPED_TEST_SUITE(PlanDct4Test, Precisions);

template <class T>
ExecutorHandle<T> plan(std::uint64_t n) {
    auto r = plan_dct4<T>(n);
    // A failed plan is recorded as a non-fatal failure that names the length and the error text.
    // An empty handle is returned so the caller carries on with the remaining cases.
    if (!r) ADD_FAILURE() << n << ": " << dct_error_message(r.error());
    return r ? *r : nullptr;
}

// The radix of a radix-p step and its inner length, or 0 for anything else.
template <class T>
std::pair<unsigned, std::uint64_t> radix_of(const ExecutorHandle<T>& ex) {
    const DctExecutor<T>* e = ex.get();
// Each expansion tries a dynamic_cast to the portable radix-P step. On the first match it returns
// P together with the length of that step's inner executor.
#define KELTO_RADIX(P)                                                  \
    if (auto* r = dynamic_cast<const Dct4Radix##P<T>*>(e)) return {P, r->inner()->length()};
    KELTO_RADIX(3) KELTO_RADIX(5) KELTO_RADIX(7) KELTO_RADIX(9) KELTO_RADIX(11) KELTO_RADIX(13) KELTO_RADIX(17)
    KELTO_RADIX(19)
#undef KELTO_RADIX
    // The vectorised twins name their radix: "AvxDct4MixedRadix5D(15; ...)".
    const std::string d = ex->describe();
    const std::string tag = "AvxDct4MixedRadix";
    // Vectorised steps are recognised by their description prefix instead, since rfind at position
    // 0 is a prefix test. stoul reads the digits after the tag and stops at the precision letter,
    // so "AvxDct4MixedRadix5D(15; ...)" gives p = 5 and an inner length of 15 / 5 = 3.
    if (d.rfind(tag, 0) == 0) {
        const unsigned p = static_cast<unsigned>(std::stoul(d.substr(tag.size())));
        return {p, ex->length() / p};
    }
    // Any other executor, such as the odd-length one, reports radix 0, which fails the radix check
    // in the caller.
    return {0, 0};
}

TYPED_TEST(PlanDct4Test, RadixTestsInTheirOrder) {
    using T = TypeParam;
    // Each length is paired with the radix the planner is expected to pick first. Lengths with
    // several factors pin the order: 45 = 9 × 5 must give 9, 15 = 3 × 5 must give 5, and 48 = 3 ×
    // 16 must give 3.
    const struct {
        std::uint64_t n;
        unsigned radix;
    } cases[] = {
        {15, 5},   {21, 7},   {25, 5},  {31 * 3, 3}, {36, 9},   {45, 9},   {63, 9},   {35, 7},
        {55, 5},   {33, 11},  {39, 13}, {143, 11},   {221, 13}, {34, 17},  {38, 19},  {323, 17},
        {48, 3},   {69, 3},   {96, 3},  {1024 * 9, 9},
    };
    for (const auto& c : cases) {
        auto ex = plan<T>(c.n);
        const auto [radix, inner] = radix_of<T>(ex);
        EXPECT_EQ(radix, c.radix) << c.n;
        EXPECT_EQ(inner, c.n / c.radix) << c.n;
        // The chosen tree must also compute the right values, compared with the reference DCT-IV.
        test::check_transform<T>(ex, &test::ref_dct4<T>, static_cast<unsigned>(c.n));
    }
}

TYPED_TEST(PlanDct4Test, LengthsWithoutSmallFactors) {
    using T = TypeParam;
    // 31 is prime and has none of the radix factors, so it must go to the odd-length executor.
    auto odd = plan<T>(31);
    EXPECT_NE(dynamic_cast<const Dct4Odd<T>*>(odd.get()), nullptr);

    for (std::uint64_t n : {64u, 128u, 4096u}) {
        auto ex = plan<T>(n);
        // With AVX2 and FMA the vectorised radix 2 is expected, checked by the prefix of its
        // description, such as "AvxDct4Radix2D(64; " for double. Otherwise the portable step over
        // a DCT-II of N/2 is expected.
        if (cpu_has_avx2_fma()) {
            EXPECT_EQ(ex->describe().rfind(std::string("AvxDct4Radix2") + (sizeof(T) == 8 ? "D(" : "F(") +
                                               std::to_string(n) + "; ", 0), 0u) << ex->describe();
        } else {
            auto* r2 = dynamic_cast<const Dct4Radix2<T>*>(ex.get());
            ASSERT_NE(r2, nullptr) << n;
            EXPECT_EQ(r2->inner()->length(), n / 2);
        }
        test::check_transform<T>(ex, &test::ref_dct4<T>, static_cast<unsigned>(n));
    }
    // Each of these is twice a prime above 19 (23, 29, 31 and 167), so no radix-p step fits. N is
    // also 2 mod 4, which radix 2 refuses, so mixed radix 2 over N/2 is expected.
    for (std::uint64_t n : {46u, 58u, 62u, 334u}) {
        auto ex = plan<T>(n);
        if (cpu_has_avx2_fma()) {
            EXPECT_EQ(ex->describe().rfind(std::string("AvxDct4MixedRadix2") + (sizeof(T) == 8 ? "D(" : "F(") +
                                               std::to_string(n) + "; ", 0), 0u) << ex->describe();
        } else {
            auto* m2 = dynamic_cast<const Dct4MixedRadix2<T>*>(ex.get());
            ASSERT_NE(m2, nullptr) << n;
            EXPECT_EQ(m2->inner()->length(), n / 2);
        }
        test::check_transform<T>(ex, &test::ref_dct4<T>, static_cast<unsigned>(n));
    }
    // 92 = 4 × 23 is expected to go to the even-length FFT executor, not to radix 2.
    auto even = plan<T>(92);
    EXPECT_NE(dynamic_cast<const Dct4FftEven<T>*>(even.get()), nullptr);
    test::check_transform<T>(even, &test::ref_dct4<T>);
}

TYPED_TEST(PlanDct4Test, ZeroLengthIsRefused) {
    // Length zero yields an error value, not a plan, and that error must be the zero-size one.
    auto r = plan_dct4<TypeParam>(0);
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error(), DctError::zero_sized_dct());
}

}  // namespace
}  // namespace kelto
