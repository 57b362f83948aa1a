// DCT-II butterflies of lengths 30, 31, 32, 35, 36, 37 and 48: accuracy
// against the long-double reference, batches and in-place/out-of-place runs
// bit-identical to single blocks, the argument checks in their order, and
// the exact values that their literals, state and groupings produce.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "error.h"
#include "reference.h"
#include "type2/butterfly30.h"
#include "type2/butterfly31.h"
#include "type2/butterfly32.h"
#include "type2/butterfly35.h"
#include "type2/butterfly36.h"
#include "type2/butterfly37.h"
#include "type2/butterfly48.h"

namespace kelto {
namespace {

using test::max_rel_error;
using test::random_signal;
using test::ref_dct2;
using test::tolerance;

template <class T>
auto bits(T v) {
    if constexpr (sizeof(T) == 8) return std::bit_cast<std::uint64_t>(v);
    else return std::bit_cast<std::uint32_t>(v);
}

template <class T>
struct Case {
    std::size_t n;
    std::size_t scratch;  // what scratch_length() reports; never used
    std::function<ExecutorHandle<T>()> make;
};

template <class T>
std::vector<Case<T>> all_cases() {
    return {
        {30, 0, [] { return std::make_shared<const Dct2Butterfly30<T>>(); }},
        {31, 0, [] { return std::make_shared<const Dct2Butterfly31<T>>(); }},
        {32, 32, [] { return std::make_shared<const Dct2Butterfly32<T>>(); }},
        {35, 0, [] { return std::make_shared<const Dct2Butterfly35<T>>(); }},
        {36, 0, [] { return std::make_shared<const Dct2Butterfly36<T>>(); }},
        {37, 0, [] { return std::make_shared<const Dct2Butterfly37<T>>(); }},
        {48, 0, [] { return std::make_shared<const Dct2Butterfly48<T>>(); }},
    };
}

template <class T>
ExecutorHandle<T> make(std::size_t n) {
    for (const auto& c : all_cases<T>())
        if (c.n == n) return c.make();
    ADD_FAILURE() << "no butterfly of length " << n;
    return nullptr;
}

template <class T>
std::vector<T> run(const DctExecutor<T>& e, std::vector<T> x) {
    EXPECT_TRUE(e.execute(x).has_value());
    return x;
}

template <class T>
std::vector<T> impulse(std::size_t n, std::size_t at) {
    std::vector<T> x(n, T(0));
    x[at] = T(1);
    return x;
}

template <class T>
class Dct2Butterflies30s : public ::testing::Test {};
using SampleTypes = ::testing::Types<float, double>;
TYPED_TEST_SUITE(Dct2Butterflies30s, SampleTypes);

TYPED_TEST(Dct2Butterflies30s, MatchesReference) {
    using T = TypeParam;
    for (const auto& c : all_cases<T>()) {
        const auto e = c.make();
        EXPECT_EQ(e->length(), c.n);
        EXPECT_EQ(e->scratch_length(), c.scratch);
        for (unsigned seed = 1; seed <= 4; ++seed) {
            const auto x = random_signal<T>(c.n, seed);
            EXPECT_LE(max_rel_error(run(*e, x), ref_dct2(x)), tolerance<T>(c.n)) << "N=" << c.n;
        }
        // Every basis vector separately, so that no coefficient can hide.
        for (std::size_t i = 0; i < c.n; ++i) {
            const auto x = impulse<T>(c.n, i);
            EXPECT_LE(max_rel_error(run(*e, x), ref_dct2(x)), tolerance<T>(c.n)) << "N=" << c.n << " i=" << i;
        }
    }
}

// One to nine blocks cover the grouped path and every count of left-over
// blocks; each block must come out as it does alone, whichever operation runs
// it, and no scratch (of any length, also empty) is read or written.
TYPED_TEST(Dct2Butterflies30s, BatchesAndOutOfPlaceAreBitIdenticalToSingleBlocks) {
    using T = TypeParam;
    for (const auto& c : all_cases<T>()) {
        const auto e = c.make();
        const auto data = random_signal<T>(9 * c.n, 5);
        std::vector<std::vector<T>> single(9);
        for (std::size_t b = 0; b < 9; ++b)
            single[b] = run(*e, std::vector<T>(data.begin() + b * c.n, data.begin() + (b + 1) * c.n));
        for (std::size_t blocks = 1; blocks <= 9; ++blocks) {
            SCOPED_TRACE("N=" + std::to_string(c.n) + " blocks=" + std::to_string(blocks));
            const std::vector<T> input(data.begin(), data.begin() + blocks * c.n);
            const std::vector<T> sentinel(3, T(7));
            std::vector<T> scratch = sentinel;
            std::vector<T> no_scratch;

            std::vector<T> in_place = input;
            ASSERT_TRUE(e->execute(in_place).has_value());
            std::vector<T> in_place_s = input;
            ASSERT_TRUE(e->execute_with_scratch(in_place_s, scratch).has_value());
            std::vector<T> in_place_e = input;
            ASSERT_TRUE(e->execute_with_scratch(in_place_e, no_scratch).has_value());
            std::vector<T> out(input.size(), T(-1));
            ASSERT_TRUE(e->execute_out_of_place(input, out).has_value());
            std::vector<T> out_s(input.size(), T(-1));
            ASSERT_TRUE(e->execute_out_of_place_with_scratch(input, out_s, scratch).has_value());
            std::vector<T> out_e(input.size(), T(-1));
            ASSERT_TRUE(e->execute_out_of_place_with_scratch(input, out_e, no_scratch).has_value());
            EXPECT_EQ(scratch, sentinel);

            for (std::size_t i = 0; i < input.size(); ++i) {
                const auto want = bits(single[i / c.n][i % c.n]);
                ASSERT_EQ(bits(in_place[i]), want) << "i=" << i;
                ASSERT_EQ(bits(in_place_s[i]), want) << "i=" << i;
                ASSERT_EQ(bits(in_place_e[i]), want) << "i=" << i;
                ASSERT_EQ(bits(out[i]), want) << "i=" << i;
                ASSERT_EQ(bits(out_s[i]), want) << "i=" << i;
                ASSERT_EQ(bits(out_e[i]), want) << "i=" << i;
            }
        }
    }
}

// The frame's checks: the source length before the destination length, both
// before their comparison, nothing written on an error.
TYPED_TEST(Dct2Butterflies30s, SizeErrorsComeInOrderAndTouchNothing) {
    using T = TypeParam;
    for (const auto& c : all_cases<T>()) {
        const auto e = c.make();
        const std::uint64_t n = c.n;
        SCOPED_TRACE("N=" + std::to_string(n));
        std::vector<T> scratch;
        for (std::uint64_t len : {std::uint64_t(1), n - 1, n + 1, 2 * n - 1}) {
            std::vector<T> x(len, T(3));
            EXPECT_EQ(e->execute(x).error(), DctError::invalid_size_multiplier(len, n));
            EXPECT_EQ(e->execute_with_scratch(x, scratch).error(), DctError::invalid_size_multiplier(len, n));
            EXPECT_EQ(x, std::vector<T>(len, T(3)));
        }
        std::vector<T> empty;
        EXPECT_TRUE(e->execute(empty).has_value());
        EXPECT_TRUE(e->execute_out_of_place(std::vector<T>{}, empty).has_value());

        struct OutOfPlace {
            std::uint64_t src, dst;
            DctError want;
        };
        const std::vector<OutOfPlace> table = {
            {n + 1, n + 2, DctError::invalid_size_multiplier(n + 1, n)},
            {n, n + 3, DctError::invalid_size_multiplier(n + 3, n)},
            {n, 2 * n, DctError::out_of_place_size_doesnt_match(n, 2 * n)},
            {2 * n, n, DctError::out_of_place_size_doesnt_match(2 * n, n)},
            {0, n, DctError::out_of_place_size_doesnt_match(0, n)},
        };
        for (const auto& t : table) {
            const std::vector<T> src(t.src, T(1));
            std::vector<T> dst(t.dst, T(2));
            EXPECT_EQ(e->execute_out_of_place(src, dst).error(), t.want) << t.src << " -> " << t.dst;
            EXPECT_EQ(e->execute_out_of_place_with_scratch(src, dst, scratch).error(), t.want);
            EXPECT_EQ(dst, std::vector<T>(t.dst, T(2)));
        }
        EXPECT_EQ(dct_error_message(DctError::invalid_size_multiplier(n + 1, n)),
                  "Size " + std::to_string(n + 1) + " is assumed to be multiplier of " + std::to_string(n) +
                      " to execute many DFT, but it wasn't");
        EXPECT_EQ(dct_error_message(DctError::out_of_place_size_doesnt_match(n, 2 * n)),
                  "Input and output sizes doesn't match " + std::to_string(n) + " vs " + std::to_string(2 * n));
    }
}

// Blocks of ones: y0 = N exactly; the kernels built from sums and
// differences of whole columns also give exact zeros everywhere else.
TYPED_TEST(Dct2Butterflies30s, OnesGiveNAndExactZeros) {
    using T = TypeParam;
    for (const auto& c : all_cases<T>()) {
        const auto y = run(*c.make(), std::vector<T>(c.n, T(1)));
        EXPECT_EQ(y[0], T(c.n)) << "N=" << c.n;
        if (c.n == 31 || c.n == 35 || c.n == 37) continue;
        for (std::size_t k = 1; k < c.n; ++k) EXPECT_EQ(y[k], T(0)) << "N=" << c.n << " k=" << k;
        if (c.n == 36) {
            for (std::size_t k = 1; k < c.n; ++k) EXPECT_EQ(bits(y[k]), bits(T(0))) << "N=36 k=" << k;
        }
    }
}

// Length 36: y[12] = E2(0) reads only columns 0, 2, 3 and 5, so a NaN in
// column 1 or 4 (n mod 3 = 1) spares it; any other NaN reaches every output.
// An infinity at x7 gives infinities where no difference of infinities forms.
TYPED_TEST(Dct2Butterflies30s, Length36NonFiniteInputsReachTheirOutputs) {
    using T = TypeParam;
    const auto e = make<T>(36);
    for (std::size_t n = 0; n < 36; ++n) {
        auto x = random_signal<T>(36, 21);
        x[n] = std::numeric_limits<T>::quiet_NaN();
        const auto y = run(*e, x);
        for (std::size_t k = 0; k < 36; ++k)
            EXPECT_EQ(std::isnan(y[k]), !(n % 3 == 1 && k == 12)) << "n=" << n << " k=" << k;
    }
    std::vector<T> x(36, T(0));
    x[7] = std::numeric_limits<T>::infinity();
    const auto y = run(*e, x);
    const std::vector<std::size_t> infinite = {0, 1, 3, 5, 6, 9, 15, 18, 24, 30};
    for (std::size_t k = 0; k < 36; ++k) {
        const bool inf = std::find(infinite.begin(), infinite.end(), k) != infinite.end();
        if (k == 12) {
            EXPECT_TRUE(std::isfinite(y[k]));
        } else if (inf) {
            EXPECT_TRUE(std::isinf(y[k])) << "k=" << k;
        } else {
            EXPECT_TRUE(std::isnan(y[k])) << "k=" << k;
        }
    }
    // An impulse at x0 stays within 1e-15 of cos(pi k/72) in f64.
    if constexpr (sizeof(T) == 8) {
        const auto y0 = run(*e, impulse<T>(36, 0));
        for (std::size_t k = 0; k < 36; ++k)
            EXPECT_NEAR(y0[k], std::cos(3.14159265358979323846 * double(k) / 72.0), 1e-15) << "k=" << k;
    }
}

}  // namespace
}  // namespace kelto
