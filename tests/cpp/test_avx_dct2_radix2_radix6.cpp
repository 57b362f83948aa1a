// The AVX2/FMA radix-2 and radix-6 DCT-II steps: the exact bits of their fixed
// evaluation order (over an inner executor that leaves its blocks unchanged,
// so the fold, the fused butterfly and the unfolding are seen directly, with
// full and partial vector groups), values against the long-double reference
// and the FFT-based DCT-II, the executor contract, the scratch layout, inner
// errors and the constructors' checks. Skipped where the processor lacks AVX2/FMA.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <type_traits>
#include <vector>

#include "avx/avx_twiddles.h"
#include "avx/type2/decompositions.h"
#include "avx_test_support.h"
#include "cpu_features.h"
#include "executor_contract.h"
#include "inner_executors.h"
#include "planner.h"
#include "reference.h"
#include "trig.h"
#include "type2/dct_fft.h"
#include "type2/mixed_radix2.h"
#include "type2/mixed_radix6.h"

namespace kelto {
namespace {

#define KELTO_NEED_AVX() KELTO_SKIP_WITHOUT_AVX("the vectorised mixed radix")

template <class T>
class AvxMixedRadixTest : public ::testing::Test {};
using SampleTypes = ::testing::Types<float, double>;
TYPED_TEST_SUITE(AvxMixedRadixTest, SampleTypes);

template <class T>
constexpr std::uint64_t kL = test::kAvxLanes<T>;

template <class T>
std::string suffix() {
    return test::avx_suffix<T>();
}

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
bool same_bits(const std::vector<T>& a, const std::vector<T>& b, std::string& where) {
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::memcmp(&a[i], &b[i], sizeof(T)) != 0) {
            where = "index " + std::to_string(i) + ": got " + std::to_string(a[i]) + ", want " + std::to_string(b[i]);
            return false;
        }
    return true;
}

// The radix-2 step with an unchanged inner: the fold into sums and the
// cosine- and sine-weighted differences, then y[2k+1] = (c[k] - s[h-k]) / 2.
template <class T>
std::vector<T> radix2_model(const std::vector<T>& x) {
    const std::size_t n = x.size();
    const std::size_t h = n / 2;
    std::vector<T> e(h), c(h), s(h), y(n);
    const T r = static_cast<T>(1.0 / (2.0 * double(n)));
    for (std::size_t i = 0; i < h; ++i) {
        const T a = static_cast<T>(2.0 * double(i)) + T(1);
        const T tc = cospi(a * r) * T(2);
        const T ts = sinpi(a * r) * T(2);
        const T d = x[i] - x[n - 1 - i];
        e[i] = x[i] + x[n - 1 - i];
        c[i] = d * tc;
        s[i] = d * (i % 2 ? -ts : ts);
    }
    y[0] = e[0];
    y[1] = c[0] * T(0.5);
    for (std::size_t k = 1; k < h; ++k) {
        y[2 * k] = e[k];
        y[2 * k + 1] = (c[k] - s[h - k]) * T(0.5);
    }
    return y;
}

// The radix-6 step with an unchanged inner, operation by operation: the six
// sums through the fused butterfly (the vectorised table), the five
// differences in the portable step's naming and grouping (the portable
// factors), then y[6i+r] = (sum r at i + difference r at n-i) / 2.
template <class T>
std::vector<T> radix6_model(const std::vector<T>& x) {
    constexpr std::size_t L = kL<T>;
    const std::size_t big_n = x.size();
    const std::size_t n = big_n / 6;
    const auto table = make_radix6_twiddles<T>(big_n);
    std::vector<T> z(11 * n), y(big_n);
    for (std::size_t j = 0; j < n; ++j) {
        T t[7];
        for (int e = 0; e < 7; ++e) t[e] = lane_of(table[7 * (j / L) + e], unsigned(j % L));
        const T a0 = x[j], a1 = x[2 * n + j], a2 = x[4 * n + j];
        const T b0 = x[2 * n - 1 - j], b1 = x[4 * n - 1 - j], b2 = x[6 * n - 1 - j];
        const T k = (a1 - b1) + (b0 - a2);
        const T s = (b0 + a2) + (a1 + b1);
        const T p = (k + (a0 + a0)) - (b2 + b2);
        const T q = (b0 - a2) - (a1 - b1);
        const T r = ((b0 + a2) - a1) - b1;
        const T tt = ((a0 + a0) - s) + (b2 + b2);
        const T d = (a0 - k) - b2;
        z[j] = (s + a0) + b2;
        z[n + j] = std::fma(p, t[0], q * t[1]);
        z[2 * n + j] = std::fma(tt, t[2], r * t[3]);
        z[3 * n + j] = (d + d) * t[4];
        z[4 * n + j] = std::fma(std::fma(tt, t[2], -(r * t[3])), t[2] + t[2], -tt);
        z[5 * n + j] = std::fma(p, t[5], q * t[6]);

        T w[9];
        radix6_difference_factors(big_n, j, w);
        const T x0 = x[j], x1 = x[2 * n - 1 - j], x2 = x[2 * n + j], x3 = x[4 * n - 1 - j], x4 = x[4 * n + j],
                x5 = x[6 * n - 1 - j];
        const T up = (x2 - x1) + (x4 - x3);
        const T down = (x2 - x1) - (x4 - x3);
        const T near = x1 + x2;
        const T far = x3 + x4;
        const T e1 = (x0 - x5) + (near - far) * T(0.5);
        const T e2 = (x0 + x5) - (near + far) * T(0.5);
        const T e3 = (x0 - x5) - (near - far);
        z[6 * n + j] = w[0] * up + w[1] * e1;
        z[7 * n + j] = w[2] * down + w[3] * e2;
        z[8 * n + j] = w[4] * e3;
        z[9 * n + j] = w[6] * e2 - w[5] * down;
        z[10 * n + j] = w[8] * e1 - w[7] * up;
    }
    y[0] = z[0];
    for (std::size_t m = 1; m < 6; ++m) y[m] = z[m * n] * T(0.5);
    for (std::size_t i = 1; i < n; ++i) {
        y[6 * i] = z[i];
        for (std::size_t m = 1; m < 6; ++m) y[6 * i + m] = (z[m * n + i] + z[(5 + m) * n + (n - i)]) * T(0.5);
    }
    return y;
}

struct Radix {
    std::uint64_t p;
    std::string name;  // the vectorised type, precision suffix appended for radix 6
};

// The vectorised steps: the radix-2 constructor builds its twin on this
// processor; the radix-6 one is built directly.
template <class T>
PlanResult<T> build(std::uint64_t p, std::uint64_t n, ExecutorHandle<T> inner) {
    if (p == 6) {
        if constexpr (std::is_same_v<T, double>) return kelto::make_avx_dct2_mixed_radix6_d(n, std::move(inner));
        else return kelto::make_avx_dct2_mixed_radix6_f(n, std::move(inner));
    }
    return make_dct2_mixed_radix2<T>(n, std::move(inner));
}

template <class T>
std::string avx_name(std::uint64_t p) {
    return p == 2 ? "AvxDct2MixedRadix2" : "AvxDct2MixedRadix6" + suffix<T>();
}

const std::uint64_t kColumns[] = {1, 2, 3, 4, 5, 8, 9, 16, 17};

// Exact bits of the fixed evaluation order, over every column count around
// the lane counts (h <= L, h = L + 1, partial last groups), three blocks of
// random values, +0 and alternating signed zeros.
TYPED_TEST(AvxMixedRadixTest, FixedEvaluationOrderGivesExactBits) {
    KELTO_NEED_AVX();
    using T = TypeParam;
    for (std::uint64_t p : {2u, 6u}) {
        for (std::uint64_t m : kColumns) {
            const std::uint64_t n = p * m;
            SCOPED_TRACE("radix " + std::to_string(p) + ", length " + std::to_string(n));
            auto ex = build<T>(p, n, unchanged<T>(m));
            ASSERT_TRUE(ex);
            ASSERT_EQ((*ex)->describe(), avx_name<T>(p) + "(" + std::to_string(n) + "; Unchanged)");
            std::vector<T> zeros(n), signed_zeros(n);
            for (std::size_t i = 0; i < n; ++i) signed_zeros[i] = i % 2 ? T(-0.0) : T(0.0);
            std::vector<T> buffer, want;
            for (const auto& x : {test::random_signal<T>(n, 2), zeros, signed_zeros}) {
                buffer.insert(buffer.end(), x.begin(), x.end());
                const auto y = p == 2 ? radix2_model(x) : radix6_model(x);
                want.insert(want.end(), y.begin(), y.end());
            }
            std::string where;
            std::vector<T> out(buffer.size(), T(3));
            ASSERT_TRUE((*ex)->execute_out_of_place(buffer, out));
            EXPECT_TRUE(same_bits(out, want, where)) << "out of place, " << where;
            ASSERT_TRUE((*ex)->execute(buffer));
            EXPECT_TRUE(same_bits(buffer, want, where)) << "in place, " << where;
        }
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
            auto ex = build<T>(p, p * m, planned<T>(m));
            ASSERT_TRUE(ex);
            EXPECT_TRUE((*ex)->describe().starts_with(avx_name<T>(p) + "(")) << (*ex)->describe();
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
        auto ex = build<T>(p, n, planned<T>(m));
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

// Inner executors that demand scratch and fill it with NaN; the checks; an
// inner error in the second block.
TYPED_TEST(AvxMixedRadixTest, ScratchLayoutChecksAndInnerErrors) {
    KELTO_NEED_AVX();
    using T = TypeParam;
    const DctError injected = DctError::fft_error("injected");
    for (std::uint64_t p : {2u, 6u}) {
        for (std::uint64_t m : {5u, 9u}) {
            const std::uint64_t n = p * m;
            SCOPED_TRACE(n);
            auto ex = build<T>(p, n, test::direct_dct2<T>(m, 7));
            ASSERT_TRUE(ex);
            // Three sequences of m (radix 2) or eleven (radix 6) before the
            // inner scratch.
            EXPECT_EQ((*ex)->scratch_length(), (p == 2 ? 3 : 11) * m + 7);
            test::check_transform<T>(*ex, &test::ref_dct2<T>);
            test::check_argument_errors<T>(*ex);
            test::check_inner_error_stops<T>(*build<T>(p, n, test::failing<T>(test::direct_dct2<T>(m), 2, injected)),
                                             injected);
        }
    }
}

TYPED_TEST(AvxMixedRadixTest, EdgeValuesAndConstructorChecks) {
    KELTO_NEED_AVX();
    using T = TypeParam;
    // N = 2: no inner call; y[1] = 0.5 ((x0 - x1) t0).
    auto two = *make_dct2_mixed_radix2<T>(2, test::failing<T>(test::direct_dct2<T>(1), 0, DctError::zero_sized_dct()));
    std::vector<T> x = {T(0.75), T(-0.3)};
    ASSERT_TRUE(two->execute(x));
    const T t0 = cospi(T(1) * static_cast<T>(1.0 / 4.0)) * T(2);
    EXPECT_EQ(x[0], T(0.75) + T(-0.3));
    EXPECT_EQ(x[1], T(0.5) * ((T(0.75) - T(-0.3)) * t0));
    // An impulse gives cos(pi m / (2N)); ones give N, then zeros.
    for (std::uint64_t p : {2u, 6u}) {
        const std::uint64_t n = p * 9;
        auto ex = *build<T>(p, n, planned<T>(9));
        std::vector<T> impulse(n, T(0)), ones(n, T(1));
        impulse[0] = T(1);
        ASSERT_TRUE(ex->execute(impulse));
        ASSERT_TRUE(ex->execute(ones));
        for (std::size_t k = 0; k < n; ++k) {
            EXPECT_NEAR(impulse[k], std::cos(M_PI * double(k) / double(2 * n)), 8 * test::tolerance<T>(n)) << k;
            EXPECT_NEAR(ones[k], k == 0 ? double(n) : 0.0, n * test::tolerance<T>(n)) << k;
        }
    }
    test::expect_panic([] { (void)make_dct2_mixed_radix2<T>(10, planned<T>(4)); },
                       "assertion `left == right` failed: Invalid DCT was received, half size is not multiple of full "
                       "size\n  left: 10\n right: 8");
    test::expect_panic([] { (void)make_dct2_mixed_radix6<T>(30, planned<T>(4)); },
                       "assertion `left == right` failed: Invalid DCT was received, third size is not multiple of full "
                       "size\n  left: 30\n right: 24");
}

}  // namespace
}  // namespace kelto
