// The coprime DCT-III: values against the direct sum over several factor
// pairs, the contract of every executor (batches, in place and out of place,
// argument and scratch errors), the order of its inner executors, inner errors
// and the internal stop on lengths that are not coprime.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "executor_contract.h"
#include "inner_executors.h"
#include "planner.h"
#include "reference.h"
#include "type3/coprime.h"

namespace kelto {
namespace {

template <class T>
class Dct3CoprimeTest : public ::testing::Test {};
using Precisions = ::testing::Types<float, double>;
TYPED_TEST_SUITE(Dct3CoprimeTest, Precisions);

template <class T>
ExecutorHandle<T> dct3(std::uint64_t n) {
    auto p = plan_dct3<T>(n);
    EXPECT_TRUE(p) << n;
    return p ? *p : nullptr;
}

template <class T>
ExecutorHandle<T> coprime(std::uint64_t a, std::uint64_t b) {
    auto c = make_dct3_coprime<T>(dct3<T>(a), dct3<T>(b));
    EXPECT_TRUE(c) << a << "x" << b;
    return c ? *c : nullptr;
}

// Butterfly inners (3, 4, 5, 7) and decomposed ones with scratch (17 and 15
// go through the FFT-based and mixed-radix executors).
TYPED_TEST(Dct3CoprimeTest, MatchesTheDirectSum) {
    using T = TypeParam;
    const std::pair<std::uint64_t, std::uint64_t> factors[] = {{5, 3}, {4, 3}, {2, 7}, {17, 15}, {9, 8}};
    for (const auto& [a, b] : factors) {
        SCOPED_TRACE(std::to_string(a) + "x" + std::to_string(b));
        const auto ex = coprime<T>(a, b);
        ASSERT_TRUE(ex);
        EXPECT_EQ(ex->length(), a * b);
        test::check_transform<T>(ex, &test::ref_dct3<T>);
        test::check_argument_errors<T>(ex);
    }
}

// The longer inner transforms the rows whichever order the two come in, and
// both orders give the same bits; an impulse at x_0 gives exactly 1/2.
TYPED_TEST(Dct3CoprimeTest, TheLongerInnerGoesFirst) {
    using T = TypeParam;
    auto a = make_dct3_coprime<T>(dct3<T>(5), dct3<T>(3));
    auto b = make_dct3_coprime<T>(dct3<T>(3), dct3<T>(5));
    ASSERT_TRUE(a && b);
    for (const auto* h : {&*a, &*b}) {
        const auto* c = dynamic_cast<const Dct3Coprime<T>*>(h->get());
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c->first_length(), 5u);
        EXPECT_EQ(c->second_length(), 3u);
        EXPECT_EQ(c->scratch_length(), 45u);
        EXPECT_EQ(c->describe(), "Dct3Coprime(15; Dct3Butterfly5, Dct3Butterfly3)");
    }
    const auto x = test::random_signal<T>(30, 4);
    std::vector<T> ya(30), yb(30);
    ASSERT_TRUE((*a)->execute_out_of_place(x, ya));
    ASSERT_TRUE((*b)->execute_out_of_place(x, yb));
    EXPECT_TRUE(test::same_bits(ya, yb));

    std::vector<T> impulse(15, T(0));
    impulse[0] = T(1);
    ASSERT_TRUE((*a)->execute(impulse));
    EXPECT_EQ(impulse, std::vector<T>(15, T(0.5)));
}

// The scratch must hold 3N + S elements even though the steps use 2N + S; an
// empty buffer still needs it, and a short one leaves the data untouched.
TYPED_TEST(Dct3CoprimeTest, ScratchOfThreeBlocksPlusTheInner) {
    using T = TypeParam;
    const auto ex = coprime<T>(17, 15);
    const std::uint64_t s = std::max(dct3<T>(17)->scratch_length(), dct3<T>(15)->scratch_length());
    ASSERT_EQ(ex->scratch_length(), 3 * 255 + s);
    auto data = test::random_signal<T>(510, 2);
    const auto before = data;
    std::vector<T> short_scratch(2 * 255 + s);
    auto r = ex->execute_with_scratch(data, short_scratch);
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error(), DctError::invalid_scratch_size(3 * 255 + s, 2 * 255 + s));
    EXPECT_TRUE(test::same_bits(data, before));
    std::vector<T> empty;
    r = ex->execute_with_scratch(empty, short_scratch);
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error(), DctError::invalid_scratch_size(3 * 255 + s, 2 * 255 + s));
    std::vector<T> out(510);
    r = ex->execute_out_of_place_with_scratch(data, out, short_scratch);
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error(), DctError::invalid_scratch_size(3 * 255 + s, 2 * 255 + s));
}

// An inner error ends the call: earlier blocks keep their results, the
// failing block and the later ones are left as they were.
TYPED_TEST(Dct3CoprimeTest, InnerErrorsAreReturnedUnchanged) {
    using T = TypeParam;
    const DctError injected = DctError::fft_error("inner failed");
    for (int which = 0; which < 2; ++which) {
        ExecutorHandle<T> five = dct3<T>(5), three = dct3<T>(3);
        // Two calls of the wrapped inner per block: one for the helper's
        // single block, one for the first block of its batch.
        (which == 0 ? five : three) = test::failing<T>(which == 0 ? five : three, 2, injected);
        auto ex = make_dct3_coprime<T>(five, three);
        ASSERT_TRUE(ex);
        test::check_inner_error_stops<T>(*ex, injected);
    }
}

TYPED_TEST(Dct3CoprimeTest, LengthsThatAreNotCoprimeStop) {
    using T = TypeParam;
    const std::string message = "Internal error: co-prime DCT-III called on non-coprime dimensions 6x4";
    test::expect_panic([] { (void)make_dct3_coprime<T>(dct3<T>(4), dct3<T>(6)); }, message);
    test::expect_panic([] { (void)make_dct3_coprime<T>(dct3<T>(6), dct3<T>(4)); }, message);
}

// Tables too large for the address space or for 64 bits are errors, not crashes.
TEST(Dct3CoprimeIndicesTest, ImpossibleSizesAreErrors) {
    auto big = build_dct3_coprime_indices(std::uint64_t{1} << 31, (std::uint64_t{1} << 29) + 1);
    ASSERT_FALSE(big);
    EXPECT_EQ(big.error(), DctError::out_of_memory(((std::uint64_t{1} << 29) + 1) << 31));
    auto wide = build_dct3_coprime_indices(std::uint64_t{1} << 33, (std::uint64_t{1} << 33) + 1);
    ASSERT_FALSE(wide);
    EXPECT_EQ(wide.error(), DctError::size_overflow(std::uint64_t{1} << 33, (std::uint64_t{1} << 33) + 1));
}

}  // namespace
}  // namespace kelto
