// Portable DCT-II butterflies of lengths 20 to 27 and 29: values against the
// long-double reference, bit-identity between the grouped and single-block
// paths and between in-place and out-of-place runs, the argument checks in
// their order (length 27 reports a scratch length it never checks), and the
// construction of each executor from its constants.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "butterfly25_twiddles.h"
#include "butterfly_checks.h"
#include "cpu_features.h"
#include "dct2_cache.h"
#include "error.h"
#include "executor_contract.h"
#include "planner.h"
#include "reference.h"
#include "trig.h"
#include "type2/butterfly20.h"
#include "type2/butterfly21.h"
#include "type2/butterfly22.h"
#include "type2/butterfly23.h"
#include "type2/butterfly24.h"
#include "type2/butterfly25.h"
#include "type2/butterfly26.h"
#include "type2/butterfly27.h"
#include "type2/butterfly29.h"

namespace kelto {
namespace {

using test::bits_of;
using test::max_rel_error;
using test::random_signal;
using test::ref_dct2;
using test::same_bits;
using test::tolerance;

template <class T>
std::vector<test::FixedCase<T>> all_cases() {
    return {
        {20, 0, make_dct2_butterfly20<T>}, {21, 0, make_dct2_butterfly21<T>}, {22, 0, make_dct2_butterfly22<T>},
        {23, 0, make_dct2_butterfly23<T>}, {24, 0, make_dct2_butterfly24<T>}, {25, 0, make_dct2_butterfly25<T>},
        {26, 0, make_dct2_butterfly26<T>}, {27, 27, make_dct2_butterfly27<T>}, {29, 0, make_dct2_butterfly29<T>},
    };
}

template <class T>
class Dct2Butterflies20s : public ::testing::Test {};
using SampleTypes = ::testing::Types<float, double>;
TYPED_TEST_SUITE(Dct2Butterflies20s, SampleTypes);

TYPED_TEST(Dct2Butterflies20s, MatchReferenceOnRandomBlocksAndEveryImpulse) {
    using T = TypeParam;
    for (const auto& c : all_cases<T>()) {
        const auto e = c.make();
        test::check_transform<T>(e, ref_dct2<T>, 3);
        test::check_blocks_and_impulses<T>(e, c.n, c.scratch, ref_dct2<T>);
    }
}

TYPED_TEST(Dct2Butterflies20s, BatchesAreBitIdenticalToSingleBlocks) {
    using T = TypeParam;
    for (const auto& c : all_cases<T>()) test::check_batches_match_single_blocks<T>(c.make(), 21, c.scratch + 3);
}

// No scratch is ever checked, so an empty one always passes.
TYPED_TEST(Dct2Butterflies20s, LengthChecksInOrderAndNoScratchCheck) {
    using T = TypeParam;
    for (const auto& c : all_cases<T>()) {
        SCOPED_TRACE("N=" + std::to_string(c.n));
        const auto e = c.make();
        test::check_length_errors<T>(e);
        std::vector<T> none;
        std::vector<T> two = random_signal<T>(2 * c.n, 4);
        EXPECT_TRUE(e->execute_with_scratch(two, none));
        std::vector<T> out(2 * c.n);
        EXPECT_TRUE(e->execute_out_of_place_with_scratch(random_signal<T>(2 * c.n, 4), out, none));
        EXPECT_TRUE(same_bits(out, two));
    }
}

// The factorised kernels hand some constants straight through to an impulse
// at x0: every output that is a single constant of the kernel comes out as
// that constant to the bit (the state values from sincospi in T, the literals
// rounded to T).
TYPED_TEST(Dct2Butterflies20s, ImpulseAtZeroReproducesTheFactorisedKernelsConstants) {
    using T = TypeParam;
    const auto rot = [](T x) { const auto sc = sincospi(-x); return std::pair<T, T>{sc.cos, -sc.sin}; };
    const auto [c8, s8] = rot(T(1) / T(8));
    const auto [c16, s16] = rot(T(1) / T(16));
    const T c6 = sincospi(-(T(1) / T(6))).cos;
    const T h = static_cast<T>(0.7071067811865476);
    struct Pinned {
        std::size_t n;
        std::vector<std::pair<std::size_t, T>> outputs;
    };
    const std::vector<Pinned> table = {
        {20, {{0, T(1)}, {4, static_cast<T>(0.9510565162951535)}, {8, static_cast<T>(0.8090169943749475)},
              {12, static_cast<T>(0.5877852522924731)}, {16, static_cast<T>(0.30901699437494745)}, {10, h},
              {5, c8}, {15, s8}}},
        {21, {{0, T(1)}, {3, static_cast<T>(0.9749279121818236)}, {6, static_cast<T>(0.9009688679024191)},
              {9, static_cast<T>(0.7818314824680298)}, {12, static_cast<T>(0.6234898018587335)},
              {15, static_cast<T>(0.4338837391175581)}, {18, static_cast<T>(0.2225209339563144)}, {7, c6},
              {14, T(0.5)}}},
        {24, {{0, T(1)}, {3, c16}, {6, c8}, {12, h}, {18, s8}, {21, s16}, {8, c6}, {16, T(0.5)}}},
        {25, {{0, T(1)}, {5, static_cast<T>(0.9510565162951535)}, {10, static_cast<T>(0.8090169943749475)},
              {15, static_cast<T>(0.5877852522924731)}, {20, static_cast<T>(0.30901699437494745)}}},
    };
    const auto cases = all_cases<T>();
    for (const auto& p : table) {
        SCOPED_TRACE("N=" + std::to_string(p.n));
        const auto e = std::find_if(cases.begin(), cases.end(), [&](const auto& c) { return c.n == p.n; })->make();
        const auto y = test::impulse_response<T>(e, 0);
        for (const auto& [k, want] : p.outputs) EXPECT_EQ(bits_of(y[k]), bits_of(want)) << "k=" << k;
    }
}

// Lengths 22 and 26: the even outputs of an impulse at x0 are the literals of
// the inner folded transform, cos(pi k/M) for y[2k].
TYPED_TEST(Dct2Butterflies20s, FoldedPairsReproduceTheirInnerLiterals) {
    using T = TypeParam;
    const std::vector<double> cos11 = {0.9898214418809327, 0.9594929736144974, 0.9096319953545183, 0.8412535328311812,
                                       0.7557495743542583, 0.6548607339452851, 0.5406408174555976, 0.4154150130018864,
                                       0.2817325568414297, 0.142314838273285};
    const std::vector<double> cos13 = {0.992708874098054,   0.970941817426052,   0.9350162426854148,
                                       0.8854560256532099,  0.8229838658936565,  0.7485107481711012,
                                       0.6631226582407952,  0.5680647467311558,  0.46472317204376856,
                                       0.35460488704253573, 0.23931566428755777, 0.12053668025532298};
    for (const auto& [e, table] : {std::pair{make_dct2_butterfly22<T>(), &cos11},
                                   std::pair{make_dct2_butterfly26<T>(), &cos13}}) {
        SCOPED_TRACE("N=" + std::to_string(e->length()));
        const auto y = test::impulse_response<T>(e, 0);
        EXPECT_EQ(y[0], T(1));
        for (std::size_t k = 1; k <= table->size(); ++k)
            EXPECT_EQ(bits_of(y[2 * k]), bits_of(static_cast<T>((*table)[k - 1]))) << "k=" << 2 * k;
    }
}

// Each builder makes its state as the cell initialiser must: in T, pairs as
// (cosine, negated sine) of sincospi at the negated fraction, in the order the
// kernel reads them; the tables of lengths 25 and 27 from tan, cos and sin of
// pi a/25 and pi j/54. Checked against butterflies built from constants
// computed here, on several blocks.
TYPED_TEST(Dct2Butterflies20s, BuildersComputeTheirStateInT) {
    using T = TypeParam;
    const auto cs = [](T num, T den) {
        const auto sc = sincospi(-(num / den));
        return std::pair<T, T>{sc.cos, -sc.sin};
    };
    const auto [c8, s8] = cs(1, 8);
    const auto [c16, s16] = cs(1, 16);
    const auto [c316, s316] = cs(3, 16);
    const T c6 = cs(1, 6).first;
    std::array<T, 32> t25;
    const int a25[16] = {2, 8, 1, 4, 4, 6, 2, 3, 6, 4, 3, 2, 8, 2, 4, 1};
    for (int i = 0; i < 16; ++i) {
        t25[i] = tanpi(static_cast<T>(a25[i]) / T(25));
        t25[16 + i] = cospi(static_cast<T>(a25[i]) / T(25));
    }
    std::array<T, 36> t27;
    const T sqrt3 = static_cast<T>(1.7320508075688772);
    for (int i = 0; i < 9; ++i) {
        const T j = static_cast<T>(2 * i + 1);
        const auto a = sincospi(j / T(54));
        const auto b = sincospi((T(2) * j) / T(54));
        t27[4 * i] = a.cos;
        t27[4 * i + 1] = a.sin * sqrt3;
        t27[4 * i + 2] = b.cos;
        t27[4 * i + 3] = b.sin * -sqrt3;
    }
    const std::vector<std::pair<ExecutorHandle<T>, ExecutorHandle<T>>> pairs = {
        {make_dct2_butterfly20<T>(), std::make_shared<const Dct2Butterfly20<T>>(c8, s8)},
        {make_dct2_butterfly21<T>(), std::make_shared<const Dct2Butterfly21<T>>(c6)},
        {make_dct2_butterfly24<T>(),
         std::make_shared<const Dct2Butterfly24<T>>(std::array<T, 7>{c8, s8, c16, s16, c316, s316, c6})},
        {make_dct2_butterfly25<T>(), std::make_shared<const Dct2Butterfly25<T>>(t25)},
        {make_dct2_butterfly27<T>(), std::make_shared<const Dct2Butterfly27<T>>(t27)},
    };
    for (const auto& [built, want] : pairs) {
        SCOPED_TRACE("N=" + std::to_string(want->length()));
        const auto x = random_signal<T>(5 * want->length(), 70);
        auto got = x;
        auto ref = x;
        ASSERT_TRUE(built->execute(got));
        ASSERT_TRUE(want->execute(ref));
        EXPECT_TRUE(same_bits(got, ref));
    }
    EXPECT_EQ(make_butterfly25_twiddles<T>(), t25);
}

// The planner serves these lengths from their cells with the butterfly
// itself (a vectorised twin only where one exists and the processor has AVX2
// and FMA), never through the FFT, and decompositions end in them.
TYPED_TEST(Dct2Butterflies20s, PlannerServesTheButterfliesWithoutFft) {
    using T = TypeParam;
    const std::string suffix = sizeof(T) == 8 ? "D" : "F";
    for (const auto& c : all_cases<T>()) {
        SCOPED_TRACE("N=" + std::to_string(c.n));
        auto plan = plan_dct2<T>(c.n);
        ASSERT_TRUE(plan.has_value());
        const std::string portable = "Dct2Butterfly" + std::to_string(c.n);
        const std::string got = (*plan)->describe();
        if (got != portable) {
            EXPECT_TRUE(cpu_has_avx2_fma()) << got;
            EXPECT_EQ(got, "Avx" + portable + suffix);
        }
        EXPECT_EQ(got.find("Fft"), std::string::npos) << got;
        auto cell = dct2_cached<T>(c.n);
        ASSERT_TRUE(cell.has_value());
        EXPECT_EQ(plan->get(), cell->get()) << "the plan is the cell's executor";
        // The vectorised twins use no scratch.
        EXPECT_EQ((*plan)->scratch_length(), got == portable ? c.scratch : 0u);
    }
    // 2700 = 6 * 6 * 3 * 25 and 46 = 2 * 23 end in these butterflies.
    for (const auto& [n, leaf] : {std::pair{std::uint64_t(2700), "Dct2Butterfly25"},
                                  std::pair{std::uint64_t(46), "Dct2Butterfly23"},
                                  std::pair{std::uint64_t(100), "Dct2Butterfly20"}}) {
        auto plan = plan_dct2<T>(n);
        ASSERT_TRUE(plan.has_value());
        const std::string got = (*plan)->describe();
        EXPECT_NE(got.find(leaf), std::string::npos) << got;
        EXPECT_EQ(got.find("Fft"), std::string::npos) << got;
        auto x = random_signal<T>(n, 80);
        const auto want = ref_dct2(x);
        ASSERT_TRUE((*plan)->execute(x));
        EXPECT_LE(max_rel_error(x, want), tolerance<T>(n)) << got;
    }
}

}  // namespace
}  // namespace kelto
