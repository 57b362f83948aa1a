// The prime-factor DCT-II: its index tables, values for coprime pairs over
// butterflies, FFT and nested inner executors, construction rules, and the
// error behaviour of a composite with two inners.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <numeric>
#include <string>
#include <vector>

#include "dct2_cache.h"
#include "executor_contract.h"
#include "identity.h"
#include "inner_executors.h"
#include "reference.h"
#include "type2/coprime.h"
#include "type2/dct_fft.h"
#include "type2/mixed_radix3q.h"
#include "type2/mixed_radix5.h"

namespace kelto {
namespace {

using test::ok;

// Each test below runs once with float and once with double samples.
template <class T>
class Dct2CoprimeTest : public ::testing::Test {};
using Precisions = ::testing::Types<float, double>;
TYPED_TEST_SUITE(Dct2CoprimeTest, Precisions);

// Builds an inner executor of length n. Length 1 gets the identity, a length with a cache cell
// gets that cell's shared executor, and any other length gets an FFT-based DCT-II, whose plan
// result `ok` unwraps.
template <class T>
ExecutorHandle<T> cached(std::uint64_t n) {
    if (n == 1) return std::make_shared<const Identity<T>>();
    auto b = dct2_cached<T>(n);
    return b ? *b : ok(make_dct2_fft<T>(n));
}

// Copies an aligned table into a std::vector so that EXPECT_EQ can compare it with a literal list
// and print both on failure.
template <class V, class W>
std::vector<W> as_vector(const AlignedBuffer<V>& b) {
    return std::vector<W>(b.begin(), b.end());
}

// Expected contents of the four index tables for the coprime pair n1 x n2. primary and secondary
// hold signed entries; a negative entry negates its term.
struct TableCase {
    std::uint64_t n1, n2;
    std::vector<std::uint64_t> input_map;
    std::vector<std::int64_t> primary, secondary;
    std::vector<std::uint64_t> output;
};

// When one factor is 1, the 4x1 and 1x1 rows show that every table is the identity.
TEST(Dct2CoprimeIndicesTest, TablesOfSmallPairs) {
    const std::vector<TableCase> cases = {
        {3, 2, {0, 5, 4, 1, 3, 2}, {0, 1, 2, 3, 5, -5}, {0, 1, 2, 3, 4, 4}, {0, 2, 4, 3, 1, 5}},
        {5, 3,
         {0, 10, 9, 11, 1, 8, 12, 7, 2, 6, 13, 3, 5, 4, 14},
         {0, 1, 2, 3, 4, 5, 14, 13, 12, 11, 10, 11, -12, -13, -14},
         {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, -9, 8, 7, 6},
         {0, 3, 6, 9, 12, 5, 2, 1, 4, 7, 10, 13, 14, 11, 8}},
        {4, 1, {0, 1, 2, 3}, {0, 1, 2, 3}, {0, 1, 2, 3}, {0, 1, 2, 3}},
        {1, 1, {0}, {0}, {0}, {0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.n1) + "x" + std::to_string(c.n2));
        auto t = build_dct2_coprime_indices(c.n1, c.n2);
        ASSERT_TRUE(t);
        EXPECT_EQ((as_vector<std::uint64_t, std::uint64_t>(t->input_map)), c.input_map);
        EXPECT_EQ((as_vector<std::int64_t, std::int64_t>(t->primary)), c.primary);
        EXPECT_EQ((as_vector<std::int64_t, std::int64_t>(t->secondary)), c.secondary);
        EXPECT_EQ((as_vector<std::uint64_t, std::uint64_t>(t->output)), c.output);
    }
}

TEST(Dct2CoprimeIndicesTest, OversizedTablesReportTheirCount) {
    // 2^61 + 1 is odd, so coprime with 2; N words cannot be addressed.
    const std::uint64_t a = (std::uint64_t{1} << 61) + 1;
    auto t = build_dct2_coprime_indices(a, 2);
    ASSERT_FALSE(t);
    // The check counts 2 * a elements, one per value of the whole length. Building fails with
    // OutOfMemory rather than stopping the process.
    EXPECT_EQ(t.error(), DctError::out_of_memory(2 * a));
    // 3 * (2^63 + 1) does not fit in 64 bits, so the product itself cannot be formed. The error
    // reports the two factors rather than an element count.
    const std::uint64_t b = (std::uint64_t{1} << 63) + 1;
    t = build_dct2_coprime_indices(b, 3);
    ASSERT_FALSE(t);
    EXPECT_EQ(t.error(), DctError::size_overflow(b, 3));
}

// The remap on a tiny fixture: the first row and column copy, the rest add
// two signed terms.
TEST(Dct2CoprimeRemapTest, CopiesEdgesAndAddsSignedPairs) {
    const std::vector<double> src = {10, 20, 30, 40, 50, 60};
    std::vector<double> dst(6, 0.0);
    const std::vector<std::uint64_t> out = {0, 2, 4, 3, 1, 5};
    const std::vector<std::int64_t> q = {0, 1, 2, 3, 5, -5};
    const std::vector<std::int64_t> r = {0, 1, 2, 3, 4, 4};
    Dct2CoprimeRemap<double>().remap(src, dst, out, q, r, 3);
    // Trace with width 3: entries 0..3 copy src[i] to dst[out[i]], e.g. dst[out[1]=2] = src[1] =
    // 20. Entry 4 writes dst[1] = src[q=5] + src[r=4] = 110. Entry 5 has q = -5, so dst[5] = -60 +
    // 50.
    EXPECT_EQ(dst, (std::vector<double>{10, 60 + 50, 20, 40, 30, -60 + 50}));
    // A q table one entry short of the six-value block must panic rather than read past its end.
    const std::vector<std::int64_t> short_q = {0, 1, 2, 3, 5};
    test::expect_panic([&] { Dct2CoprimeRemap<double>().remap(src, dst, out, short_q, r, 3); },
                       "coprime remap tables are shorter than the block");
}

TYPED_TEST(Dct2CoprimeTest, MatchesDirectSumForCoprimePairsInEitherOrder) {
    using T = TypeParam;
    const std::vector<std::pair<std::uint64_t, std::uint64_t>> pairs = {
        {3, 2}, {5, 3}, {9, 8}, {16, 9}, {17, 15}, {29, 11}, {5, 1}, {1, 1}, {2, 7}, {13, 4}};
    for (auto [p, q] : pairs) {
        SCOPED_TRACE(std::to_string(p) + "x" + std::to_string(q));
        // Swapping the factors must give the same layout. The larger factor always runs first and
        // is the transposer's height, and the smaller is its width. Scratch is two N-value arrays
        // plus the larger inner scratch, e.g. 3x2 needs 12 + max(sa, sb).
        for (bool swapped : {false, true}) {
            auto a = cached<T>(p), b = cached<T>(q);
            const std::uint64_t sa = a->scratch_length(), sb = b->scratch_length();
            const auto ex = swapped ? ok(make_dct2_coprime<T>(b, a)) : ok(make_dct2_coprime<T>(a, b));
            ASSERT_TRUE(ex);
            EXPECT_EQ(ex->length(), p * q);
            EXPECT_EQ(ex->scratch_length(), 2 * p * q + std::max(sa, sb));
            const auto* cop = dynamic_cast<const Dct2Coprime<T>*>(ex.get());
            ASSERT_NE(cop, nullptr);
            EXPECT_EQ(cop->first_length(), std::max(p, q));
            EXPECT_EQ(cop->transposer().width(), std::min(p, q));
            EXPECT_EQ(cop->transposer().height(), std::max(p, q));
            // Seeding with p + q gives each pair a different random input.
            test::check_transform<T>(ex, &test::ref_dct2<T>, static_cast<unsigned>(p + q));
        }
    }
}

// Inners that both need scratch (and scribble it): one shared region of
// max(s1, s2) after the two N-value arrays is enough, in place and out.
TYPED_TEST(Dct2CoprimeTest, InnersWithScratchShareOneRegion) {
    using T = TypeParam;
    auto longer = ok(make_dct2_mixed_radix5<T>(25, ok(make_dct2_mixed_radix5<T>(5, cached<T>(1)))));
    auto shorter = ok(make_dct2_mixed_radix3<T>(9, cached<T>(3)));
    // 30 and 9 are the inner scratch lengths that the shared-region arithmetic below depends on.
    ASSERT_EQ(longer->scratch_length(), 30u);
    ASSERT_EQ(shorter->scratch_length(), 9u);
    // The shorter factor is passed first, so the larger one still runs first and the region is
    // sized by 30, not 9: 2 * 225 + 30 = 480.
    const auto ex = ok(make_dct2_coprime<T>(shorter, longer));
    ASSERT_EQ(ex->scratch_length(), 2 * 225 + 30u);
    test::check_transform<T>(ex, &test::ref_dct2<T>);
    test::check_argument_errors<T>(ex);

    // A 64-point FFT-based inner paired with a length-15 direct inner, giving a 960-point
    // composite.
    const auto fft_pair = ok(make_dct2_coprime<T>(ok(make_dct2_fft<T>(64)), test::direct_dct2<T>(15, 6)));
    test::check_transform<T>(fft_pair, &test::ref_dct2<T>);
}

TYPED_TEST(Dct2CoprimeTest, InnerErrorsOfEitherStageAreReturnedUnchanged) {
    using T = TypeParam;
    const auto injected = DctError::fft_error("inner failed");
    // One call per block for each inner: call 0 is the single-block run, call 2
    // falls on block 1 of the batch.
    test::check_inner_error_stops<T>(ok(make_dct2_coprime<T>(test::failing<T>(cached<T>(7), 2, injected), cached<T>(4))),
                                     injected);
    // The same failure placed in the second stage's inner must also come back unchanged.
    test::check_inner_error_stops<T>(ok(make_dct2_coprime<T>(cached<T>(7), test::failing<T>(cached<T>(4), 2, injected))),
                                     injected);
}

TYPED_TEST(Dct2CoprimeTest, ConstructionRejectsPairsItCannotServe) {
    using T = TypeParam;
    const std::string msg =
        "This is an internal configuration error, co-prime algorithm is called on numbers 6x4 that are not "
        "relatively primes";
    // 6 and 4 share the factor 2. Both argument orders panic with the same text naming 6x4.
    test::expect_panic([] { (void)make_dct2_coprime<T>(cached<T>(6), cached<T>(4)); }, msg);
    test::expect_panic([] { (void)make_dct2_coprime<T>(cached<T>(4), cached<T>(6)); }, msg);
    // A zero-length inner is rejected at construction, even beside a length-1 identity.
    test::expect_panic([] { (void)make_dct2_coprime<T>(cached<T>(1), test::direct_dct2<T>(0)); },
                       "Coprime DCT-II cannot be built over a zero-length transform");

    const std::uint64_t a = (std::uint64_t{1} << 61) + 1;
    // When the index tables of 2 x (2^61 + 1) are too large, construction returns their
    // OutOfMemory error instead of panicking.
    auto r = make_dct2_coprime<T>(test::direct_dct2<T>(2), test::direct_dct2<T>(a));
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error(), DctError::out_of_memory(2 * a));
}

}  // namespace
}  // namespace kelto
