// The AVX2/FMA radix-2 and radix-6 DCT-II steps: the exact bits of the
// radix-2 fold and interleave (over inner executors that leave their blocks
// unchanged, with full and partial vector groups), values against the
// long-double reference and the FFT-based DCT-II, the executor contract, the
// scratch layout, errors of either inner executor and the constructors'
// checks. Skipped where the processor lacks AVX2/FMA.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <type_traits>
#include <vector>

#include "avx_test_support.h"
#include "cpu_features.h"
#include "executor_contract.h"
#include "inner_executors.h"
#include "planner.h"
#include "reference.h"
#include "type2/dct_fft.h"
#include "type2/mixed_radix2.h"
#include "type2/mixed_radix3q.h"
#include "type2/mixed_radix6.h"
#include "type4/radix3.h"

namespace kelto {
namespace {

#define KELTO_NEED_AVX() KELTO_SKIP_WITHOUT_AVX("the vectorised mixed radix")

template <class T>
class AvxMixedRadixTest : public ::testing::Test {};
using SampleTypes = ::testing::Types<float, double>;
TYPED_TEST_SUITE(AvxMixedRadixTest, SampleTypes);

// Leaves every block as it is: the composite's own arithmetic shows alone.
template <class T>
class Unchanged final : public DctExecutor<T> {
public:
    explicit Unchanged(std::uint64_t n) : n_(n) {}
    Status execute_with_scratch(std::span<T> b, std::span<T> s) const override {
        return check_in_place(b.size(), n_, s.size(), 0);
    }
    Status execute_out_of_place_with_scratch(std::span<const T> in, std::span<T> out, std::span<T> s) const override {
        if (auto ok = check_out_of_place(in.size(), out.size(), n_, s.size(), 0); !ok) return ok;
        std::memcpy(out.data(), in.data(), in.size() * sizeof(T));
        return {};
    }
    std::uint64_t length() const override { return n_; }
    std::uint64_t scratch_length() const override { return 0; }

private:
    std::uint64_t n_;
};

template <class T>
ExecutorHandle<T> unchanged(std::uint64_t n) {
    return std::make_shared<const Unchanged<T>>(n);
}

template <class T>
ExecutorHandle<T> planned(std::uint64_t n) {
    return test::ok(plan_dct2<T>(n), n);
}
template <class T>
ExecutorHandle<T> planned4(std::uint64_t n) {
    return test::ok(plan_dct4<T>(n), n);
}

template <class T>
bool same_bits(const std::vector<T>& a, const std::vector<T>& b, std::string& where) {
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::memcmp(&a[i], &b[i], sizeof(T)) != 0) {
            where = "index " + std::to_string(i) + ": got " + std::to_string(a[i]) + ", want " + std::to_string(b[i]);
            return false;
        }
    return true;
}

// The radix-2 step with unchanged inner executors: y[2k] = x[k] + x[n-1-k],
// y[2k+1] = x[k] - x[n-1-k].
template <class T>
std::vector<T> radix2_model(const std::vector<T>& x) {
    const std::size_t n = x.size();
    std::vector<T> y(n);
    for (std::size_t k = 0; k < n / 2; ++k) {
        y[2 * k] = x[k] + x[n - 1 - k];
        y[2 * k + 1] = x[k] - x[n - 1 - k];
    }
    return y;
}

// The step of radix p (2 or 6) over `even` (a DCT-II) and `odd` (a DCT-IV)
// of n/p, as the DCT-II constructors build it on this processor.
template <class T>
PlanResult<T> build(std::uint64_t p, std::uint64_t n, ExecutorHandle<T> even, ExecutorHandle<T> odd) {
    if (p == 6) return make_dct2_mixed_radix6<T>(n, std::move(even), std::move(odd));
    return make_dct2_mixed_radix2<T>(n, std::move(even), std::move(odd));
}

const std::uint64_t kColumns[] = {1, 2, 3, 4, 5, 8, 9, 16, 17};

// Exact bits of the fold and interleave, over every half length around the
// lane counts (h <= L, h = L + 1, partial last groups), three blocks of
// random values, +0 and alternating signed zeros; the portable step gives the
// same bits.
TYPED_TEST(AvxMixedRadixTest, FoldAndInterleaveGiveExactBits) {
    KELTO_NEED_AVX();
    using T = TypeParam;
    for (std::uint64_t h : kColumns) {
        const std::uint64_t n = 2 * h;
        SCOPED_TRACE("length " + std::to_string(n));
        auto ex = make_dct2_mixed_radix2<T>(n, unchanged<T>(h), unchanged<T>(h));
        auto portable = make_portable_dct2_mixed_radix2<T>(n, unchanged<T>(h), unchanged<T>(h));
        ASSERT_TRUE(ex && portable);
        ASSERT_EQ((*ex)->describe(), "AvxDct2MixedRadix2(" + std::to_string(n) + "; Unchanged, Unchanged)");
        ASSERT_EQ((*portable)->describe(), "Dct2MixedRadix2(" + std::to_string(n) + "; Unchanged, Unchanged)");
        std::vector<T> zeros(n), signed_zeros(n);
        for (std::size_t i = 0; i < n; ++i) signed_zeros[i] = i % 2 ? T(-0.0) : T(0.0);
        std::vector<T> buffer, want;
        for (const auto& x : {test::random_signal<T>(n, 2), zeros, signed_zeros}) {
            buffer.insert(buffer.end(), x.begin(), x.end());
            const auto y = radix2_model(x);
            want.insert(want.end(), y.begin(), y.end());
        }
        std::string where;
        std::vector<T> out(buffer.size(), T(3));
        ASSERT_TRUE((*ex)->execute_out_of_place(buffer, out));
        EXPECT_TRUE(same_bits(out, want, where)) << "out of place, " << where;
        auto portable_buffer = buffer;
        ASSERT_TRUE((*portable)->execute(portable_buffer));
        EXPECT_TRUE(same_bits(portable_buffer, want, where)) << "portable, " << where;
        ASSERT_TRUE((*ex)->execute(buffer));
        EXPECT_TRUE(same_bits(buffer, want, where)) << "in place, " << where;
    }
}

// p m for every column count and one long length, with the planner's inner
// executors: the reference, the whole executor contract.
TYPED_TEST(AvxMixedRadixTest, MatchesTheReference) {
    KELTO_NEED_AVX();
    using T = TypeParam;
    for (std::uint64_t p : {2u, 6u}) {
        std::vector<std::uint64_t> columns(std::begin(kColumns), std::end(kColumns));
        columns.push_back(p == 2 ? 1001 : 170);
        for (std::uint64_t m : columns) {
            auto ex = build<T>(p, p * m, planned<T>(m), planned4<T>(m));
            ASSERT_TRUE(ex);
            EXPECT_TRUE((*ex)->describe().starts_with("AvxDct2MixedRadix2(")) << (*ex)->describe();
            test::check_transform<T>(*ex, &test::ref_dct2<T>);
        }
    }
}

// Long lengths against the portable FFT-based DCT-II of the same length.
TYPED_TEST(AvxMixedRadixTest, LongLengthsMatchTheFftDct) {
    KELTO_NEED_AVX();
    using T = TypeParam;
    for (auto [p, m] : {std::pair<std::uint64_t, std::uint64_t>{2, 24999}, {6, 10007}, {6, 4096}}) {
        const std::uint64_t n = p * m;
        SCOPED_TRACE(n);
        auto ex = build<T>(p, n, planned<T>(m), planned4<T>(m));
        auto fft = make_dct2_fft<T>(n);
        ASSERT_TRUE(ex && fft);
        const auto x = test::random_signal<T>(n, 8);
        auto a = x;
        auto b = x;
        ASSERT_TRUE((*ex)->execute(a));
        ASSERT_TRUE((*fft)->execute(b));
        EXPECT_LE(test::max_rel_error(a, std::vector<test::Ld>(b.begin(), b.end())), 2 * test::tolerance<T>(n));
    }
}

// Inner executors that demand scratch and fill it with NaN (so a scratch
// shared with live values shows); the checks; an error of either inner
// executor in the second block.
TYPED_TEST(AvxMixedRadixTest, ScratchLayoutChecksAndInnerErrors) {
    KELTO_NEED_AVX();
    using T = TypeParam;
    const DctError injected = DctError::fft_error("injected");
    for (std::uint64_t p : {2u, 6u}) {
        for (std::uint64_t m : {5u, 9u}) {
            const std::uint64_t n = p * m;
            SCOPED_TRACE(n);
            auto ex = build<T>(p, n, test::direct_dct2<T>(m, 7), test::direct_dct4<T>(m, 4));
            ASSERT_TRUE(ex);
            // The two halves, then the larger of the two inner scratches.
            std::uint64_t inner = 7;
            if (p == 6)
                inner = std::max((*make_dct2_mixed_radix3<T>(n / 2, test::direct_dct2<T>(m, 7)))->scratch_length(),
                                 (*make_dct4_radix3<T>(n / 2, test::direct_dct4<T>(m, 4)))->scratch_length());
            EXPECT_EQ((*ex)->scratch_length(), n + inner);
            test::check_transform<T>(*ex, &test::ref_dct2<T>);
            test::check_argument_errors<T>(*ex);
            for (bool fail_even : {true, false}) {
                SCOPED_TRACE(fail_even ? "DCT-II fails" : "DCT-IV fails");
                auto even = test::direct_dct2<T>(m);
                auto odd = test::direct_dct4<T>(m);
                if (fail_even) even = test::failing<T>(even, 2, injected);
                else odd = test::failing<T>(odd, 2, injected);
                test::check_inner_error_stops<T>(*build<T>(p, n, even, odd), injected);
            }
        }
    }
}

TYPED_TEST(AvxMixedRadixTest, EdgeValuesAndConstructorChecks) {
    KELTO_NEED_AVX();
    using T = TypeParam;
    // N = 2: y[0] = x0 + x1 and y[1] the DCT-IV of length 1 of x0 - x1.
    auto two = *make_dct2_mixed_radix2<T>(2, planned<T>(1), planned4<T>(1));
    std::vector<T> x = {T(0.75), T(-0.3)};
    std::vector<T> d = {T(0.75) - T(-0.3)};
    ASSERT_TRUE(two->execute(x));
    ASSERT_TRUE(planned4<T>(1)->execute(d));
    EXPECT_EQ(x[0], T(0.75) + T(-0.3));
    EXPECT_EQ(x[1], d[0]);
    // An impulse gives cos(pi m / (2N)); ones give N, then zeros.
    for (std::uint64_t p : {2u, 6u}) {
        const std::uint64_t n = p * 9;
        auto ex = *build<T>(p, n, planned<T>(9), planned4<T>(9));
        std::vector<T> impulse(n, T(0)), ones(n, T(1));
        impulse[0] = T(1);
        ASSERT_TRUE(ex->execute(impulse));
        ASSERT_TRUE(ex->execute(ones));
        for (std::size_t k = 0; k < n; ++k) {
            EXPECT_NEAR(impulse[k], std::cos(M_PI * double(k) / double(2 * n)), 8 * test::tolerance<T>(n)) << k;
            EXPECT_NEAR(ones[k], k == 0 ? double(n) : 0.0, n * test::tolerance<T>(n)) << k;
        }
    }
    const std::string half = "assertion `left == right` failed: Invalid DCT was received, half size is not multiple "
                             "of full size\n";
    const std::string third = "assertion `left == right` failed: Invalid DCT was received, third size is not multiple "
                              "of full size\n";
    test::expect_panic([] { (void)make_dct2_mixed_radix2<T>(10, planned<T>(4), planned4<T>(5)); },
                       half + "  left: 10\n right: 8");
    test::expect_panic([] { (void)make_dct2_mixed_radix2<T>(10, planned<T>(5), planned4<T>(4)); },
                       half + "  left: 5\n right: 4");
    test::expect_panic([] { (void)make_dct2_mixed_radix6<T>(30, planned<T>(4), planned4<T>(5)); },
                       third + "  left: 30\n right: 24");
    test::expect_panic([] { (void)make_dct2_mixed_radix6<T>(30, planned<T>(5), planned4<T>(4)); },
                       third + "  left: 5\n right: 4");
}

}  // namespace
}  // namespace kelto
