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
#include <functional>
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
struct Case {
    std::size_t n;
    std::size_t scratch;  // what scratch_length() reports
    std::function<ExecutorHandle<T>()> make;
};

template <class T>
std::vector<Case<T>> all_cases() {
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
        SCOPED_TRACE("N=" + std::to_string(c.n));
        const auto e = c.make();
        ASSERT_TRUE(e);
        EXPECT_EQ(e->length(), c.n);
        EXPECT_EQ(e->scratch_length(), c.scratch);
        test::check_transform<T>(e, ref_dct2<T>, 3);
        for (unsigned seed = 1; seed <= 4; ++seed) {
            auto x = random_signal<T>(c.n, seed);
            const auto want = ref_dct2(x);
            ASSERT_TRUE(e->execute(x));
            EXPECT_LE(max_rel_error(x, want), tolerance<T>(c.n)) << "seed " << seed;
        }
        // Every basis vector alone, so that no weight can hide.
        for (std::size_t i = 0; i < c.n; ++i) {
            std::vector<T> x(c.n, T(0));
            x[i] = T(1);
            const auto want = ref_dct2(x);
            EXPECT_LE(max_rel_error(test::impulse_response<T>(e, i), want), tolerance<T>(c.n)) << "impulse " << i;
        }
    }
}

// One to nine blocks: both the grouped and the left-over paths of the block
// loop, each block bit-identical to its single call, in place equal to out of
// place, the source and any scratch left alone.
TYPED_TEST(Dct2Butterflies20s, BatchesAreBitIdenticalToSingleBlocks) {
    using T = TypeParam;
    for (const auto& c : all_cases<T>()) {
        SCOPED_TRACE("N=" + std::to_string(c.n));
        const auto e = c.make();
        const auto data = random_signal<T>(9 * c.n, 21);
        std::vector<T> singles;
        for (std::size_t b = 0; b < 9; ++b) {
            std::vector<T> one(data.begin() + b * c.n, data.begin() + (b + 1) * c.n);
            ASSERT_TRUE(e->execute(one));
            singles.insert(singles.end(), one.begin(), one.end());
        }
        for (std::size_t blocks = 1; blocks <= 9; ++blocks) {
            SCOPED_TRACE("blocks " + std::to_string(blocks));
            const std::vector<T> input(data.begin(), data.begin() + blocks * c.n);
            const std::vector<T> want(singles.begin(), singles.begin() + blocks * c.n);
            std::vector<T> scratch(c.scratch + 3, T(7));
            const auto scratch_before = scratch;

            auto in_place = input;
            ASSERT_TRUE(e->execute(in_place));
            EXPECT_TRUE(same_bits(in_place, want)) << "in place";
            auto with_scratch = input;
            ASSERT_TRUE(e->execute_with_scratch(with_scratch, scratch));
            EXPECT_TRUE(same_bits(with_scratch, want)) << "in place with scratch";

            std::vector<T> out(input.size(), T(-1));
            ASSERT_TRUE(e->execute_out_of_place(input, out));
            EXPECT_TRUE(same_bits(out, want)) << "out of place";
            std::vector<T> out2(input.size(), T(-1));
            ASSERT_TRUE(e->execute_out_of_place_with_scratch(input, out2, scratch));
            EXPECT_TRUE(same_bits(out2, want)) << "out of place with scratch";

            EXPECT_TRUE(same_bits(input, std::vector<T>(data.begin(), data.begin() + blocks * c.n)));
            EXPECT_TRUE(same_bits(scratch, scratch_before)) << "scratch touched";
        }
    }
}

// The length checks in their order, with their payloads, nothing written when
// they fail; no scratch is ever checked, so an empty one always passes.
TYPED_TEST(Dct2Butterflies20s, LengthChecksInOrderAndNoScratchCheck) {
    using T = TypeParam;
    for (const auto& c : all_cases<T>()) {
        SCOPED_TRACE("N=" + std::to_string(c.n));
        const auto e = c.make();
        const std::uint64_t n = c.n;
        std::vector<T> none;

        std::vector<T> empty;
        EXPECT_TRUE(e->execute(empty));
        EXPECT_TRUE(e->execute_with_scratch(empty, none));

        for (std::uint64_t len : {n - 1, n + 1, 2 * n + 5}) {
            std::vector<T> x(len, T(3));
            EXPECT_EQ(e->execute(x).error(), DctError::invalid_size_multiplier(len, n));
            EXPECT_EQ(e->execute_with_scratch(x, none).error(), DctError::invalid_size_multiplier(len, n));
            EXPECT_TRUE(same_bits(x, std::vector<T>(len, T(3))));
        }

        const std::vector<T> src_n1(n + 1, T(1));
        const std::vector<T> src_n(n, T(1));
        const std::vector<T> src_2n(2 * n, T(1));
        std::vector<T> dst_n2(n + 2, T(2));
        std::vector<T> dst_n1(n + 1, T(2));
        std::vector<T> dst_n(n, T(2));
        // The source is reported before the destination, both before unequal lengths.
        EXPECT_EQ(e->execute_out_of_place(src_n1, dst_n2).error(), DctError::invalid_size_multiplier(n + 1, n));
        EXPECT_EQ(e->execute_out_of_place(src_n, dst_n1).error(), DctError::invalid_size_multiplier(n + 1, n));
        EXPECT_EQ(e->execute_out_of_place_with_scratch(src_n, dst_n1, none).error(),
                  DctError::invalid_size_multiplier(n + 1, n));
        EXPECT_EQ(e->execute_out_of_place(src_2n, dst_n).error(), DctError::out_of_place_size_doesnt_match(2 * n, n));
        EXPECT_EQ(e->execute_out_of_place(std::vector<T>{}, dst_n).error(),
                  DctError::out_of_place_size_doesnt_match(0, n));
        EXPECT_TRUE(same_bits(dst_n, std::vector<T>(n, T(2))));
        EXPECT_TRUE(same_bits(dst_n1, std::vector<T>(n + 1, T(2))));
        EXPECT_TRUE(same_bits(dst_n2, std::vector<T>(n + 2, T(2))));
        EXPECT_TRUE(e->execute_out_of_place(std::vector<T>{}, empty));

        std::vector<T> two = random_signal<T>(2 * n, 4);
        EXPECT_TRUE(e->execute_with_scratch(two, none));
        std::vector<T> out(2 * n);
        EXPECT_TRUE(e->execute_out_of_place_with_scratch(random_signal<T>(2 * n, 4), out, none));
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
