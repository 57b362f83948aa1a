// Long DCT-II through the radix-2 and radix-6 steps keep an error that grows
// with log N only: relative L2 error against a long-double reference within
// 4 log2(N+3) eps (64-bit) and 8 log2(N+3) eps (32-bit), at lengths 2p, 4p,
// 6p (p prime, so the inner transforms are FFT-based) and 6^k around and
// beyond 2^18. Each length runs twice: through the steps the constructors
// build on this processor (the vectorised twins on an AVX2/FMA processor)
// and through the portable steps, built by their portable constructors.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "environment.h"
#include "fast_reference.h"
#include "planner.h"
#include "type2/mixed_radix2.h"
#include "type2/mixed_radix6.h"

namespace {

using kelto::ExecutorHandle;
using kelto::test::Ld;

template <class T>
ExecutorHandle<T> must(kelto::PlanResult<T> r) {
    if (!r) throw std::runtime_error(kelto::dct_error_debug(r.error()));
    return *r;
}

template <class T>
ExecutorHandle<T> planned4(std::uint64_t n) {
    return must(kelto::plan_dct4<T>(n));
}
// The step over `inner` (a DCT-II) and the planned DCT-IV of the same length;
// `portable` picks the portable constructor.
template <class T>
ExecutorHandle<T> radix2(bool portable, std::uint64_t n, ExecutorHandle<T> inner) {
    auto make = portable ? kelto::make_portable_dct2_mixed_radix2<T> : kelto::make_dct2_mixed_radix2<T>;
    return must(make(n, std::move(inner), planned4<T>(n / 2)));
}
template <class T>
ExecutorHandle<T> radix6(bool portable, std::uint64_t n, ExecutorHandle<T> inner) {
    auto make = portable ? kelto::make_portable_dct2_mixed_radix6<T> : kelto::make_dct2_mixed_radix6<T>;
    return must(make(n, std::move(inner), planned4<T>(n / 6)));
}
template <class T>
ExecutorHandle<T> planned(std::uint64_t n) {
    return must(kelto::plan_dct2<T>(n));
}

// The step under test sits on top; what lies below is what the planner picks.
struct Row {
    const char* name;
    std::uint64_t n;
    std::function<ExecutorHandle<double>(bool)> f64;
    std::function<ExecutorHandle<float>(bool)> f32;
};

#define KELTO_BOTH(expr) \
    [](bool portable) { using T = double; return expr; }, [](bool portable) { using T = float; return expr; }

const std::vector<Row>& rows() {
    static const std::vector<Row> all = {
        {"2 x 131071", 262142, KELTO_BOTH(radix2<T>(portable, 262142, planned<T>(131071)))},
        {"4 x 65537", 262148,
         KELTO_BOTH(radix2<T>(portable, 262148, radix2<T>(portable, 131074, planned<T>(65537))))},
        // What the planner builds there: a split radix over radix 2 and the FFT.
        {"4 x 65537 planned", 262148, KELTO_BOTH(((void)portable, planned<T>(262148)))},
        {"6 x 65537", 393222, KELTO_BOTH(radix6<T>(portable, 393222, planned<T>(65537)))},
        {"6^7", 279936,
         KELTO_BOTH(radix6<T>(portable, 279936, radix6<T>(portable, 46656, planned<T>(7776))))},
    };
    return all;
}

template <class T>
double relative_l2(const std::vector<T>& y, const std::vector<Ld>& want) {
    Ld err = 0, norm = 0;
    for (std::size_t i = 0; i < y.size(); ++i) {
        const Ld d = static_cast<Ld>(y[i]) - want[i];
        err += d * d;
        norm += want[i] * want[i];
    }
    return static_cast<double>(std::sqrt(err / norm));
}

template <class T>
void expect_within(const Row& row, bool portable, const ExecutorHandle<T>& ex, const std::vector<float>& x,
                   const std::vector<Ld>& want, double units) {
    ASSERT_EQ(ex->length(), row.n);
    std::vector<T> y(x.begin(), x.end());
    ASSERT_TRUE(ex->execute(y));
    const double bound = units * std::log2(static_cast<double>(row.n) + 3) * std::numeric_limits<T>::epsilon();
    EXPECT_LE(relative_l2(y, want), bound) << row.name << (sizeof(T) == 4 ? " f32" : " f64")
                                            << (portable ? " portable" : "");
}

TEST(Dct2LongAccuracy, RadixTwoAndSixStepsKeepTheErrorOfTheirInnerTransform) {
    if (kelto::test::under_emulator())
        GTEST_SKIP() << "the long-double reference of 2^18 points takes minutes on an emulated CPU";
    for (const Row& row : rows()) {
        // Values exact in both precisions, so one reference serves both.
        std::mt19937_64 gen(row.n);
        std::uniform_real_distribution<float> dist(-1.0f, 1.0f);
        std::vector<float> x(row.n);
        for (float& v : x) v = dist(gen);
        const auto want = kelto::test::fast_ref_dct2(x);
        for (bool portable : {false, true}) {
            expect_within(row, portable, row.f64(portable), x, want, 4.0);
            expect_within(row, portable, row.f32(portable), x, want, 8.0);
        }
    }
}

// The reference itself, against the direct sum where that is affordable.
TEST(Dct2LongAccuracy, FastReferenceMatchesTheDirectSum) {
    for (std::size_t n : {1u, 2u, 7u, 64u, 1001u}) {
        std::vector<double> x(n);
        std::mt19937_64 gen(n);
        std::uniform_real_distribution<double> dist(-1.0, 1.0);
        for (double& v : x) v = dist(gen);
        const auto fast = kelto::test::fast_ref_dct2(x);
        const auto direct = kelto::test::ref_dct2(x);
        Ld err = 0, norm = 0;
        for (std::size_t i = 0; i < n; ++i) {
            err += (fast[i] - direct[i]) * (fast[i] - direct[i]);
            norm += direct[i] * direct[i];
        }
        EXPECT_LE(static_cast<double>(std::sqrt(err / norm)), 1e-17) << n;
    }
}

}  // namespace
