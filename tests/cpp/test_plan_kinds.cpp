// Every kind through the kind dispatcher: the sixteen kinds with each
// normalisation against the long-double references, orthonormality of
// "ortho", the MDCT and IMDCT planners, the planners' own errors, lengths that
// cannot be served, and the algorithm each planner picks.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "capped_child.h"
#include "cpu_features.h"
#include "error.h"
#include "mdct/imdct_fft.h"
#include "mdct/mdct_dct4.h"
#include "planner.h"
#include "reference.h"
#include "environment.h"
#include "scaling_wrapper.h"
#include "type1/fft.h"
#include "type1/split_radix.h"
#include "type1/dst.h"
#include "type2/dst2_butterfly16.h"
#include "type2/dst2_butterfly2.h"
#include "type2/dst2_butterfly3.h"
#include "type2/dst2_butterfly4.h"
#include "type2/dst2_butterfly5.h"
#include "type2/dst2_butterfly6.h"
#include "type2/dst2_butterfly7.h"
#include "type2/dst2_butterfly8.h"
#include "type2/dst2_butterfly9.h"
#include "type2/dst_fft.h"
#include "type2/dst_radix3.h"
#include "type2/dst2_split_radix.h"
#include "type3/fft.h"
#include "dst3.h"
#include "type4/dst.h"
#include "type4/fft_even.h"
#include "type4/fft.h"
#include "type5/dct_fft.h"
#include "type5/dst_fft.h"
#include "type6/dct_fft.h"
#include "type6/dst_fft.h"
#include "type7/dct_fft.h"
#include "type7/dst_fft.h"
#include "type8/dct_fft.h"
#include "type8/dst_fft.h"

namespace {

using kelto::DctError;
using kelto::DctErrorKind;
using kelto::ExecutorHandle;
using kelto::PlanResult;
using kelto::Scaling;
using kelto::TransformKind;
using kelto::test::Ld;

// The top of the 64-bit range, used below as a length that no planner can serve.
constexpr std::uint64_t kMax = std::numeric_limits<std::uint64_t>::max();
// Shifts one left by e, so e must stay below 64; kTwoTo(63) is the highest power of two a
// std::uint64_t holds.
constexpr std::uint64_t kTwoTo(int e) { return std::uint64_t{1} << e; }

// Errors are compared through their debug text rather than directly, so a mismatch prints both
// texts in full.
std::string describe(const DctError& e) { return kelto::dct_error_debug(e); }
template <class V>
std::string describe(const kelto::DctResult<V>& r) {
    // Gives "success" for a plan that was built, or the error's debug text, so assertion messages
    // read the same either way.
    return r ? std::string("success") : describe(r.error());
}

const Ld kSqrt2 = std::sqrt(2.0L);

// The "ortho" factor for DCT-I, whose length must be at least 2; for n = 3 it is sqrt(1/4) = 0.5.
Ld factor_dct1(Ld n) { return std::sqrt(1.0L / (2.0L * (n - 1.0L))); }
// For n = 1 this gives sqrt(2/2) = 1.
Ld factor_n_plus_one(Ld n) { return std::sqrt(2.0L / (n + 1.0L)); }
Ld factor_n(Ld n) { return std::sqrt(2.0L / n); }
// The half-integer factors serve the kinds V to VIII; for n = 1 this gives sqrt(2/0.5) = 2.
Ld factor_n_minus_half(Ld n) { return std::sqrt(2.0L / (n - 0.5L)); }
Ld factor_n_plus_half(Ld n) { return std::sqrt(2.0L / (n + 0.5L)); }

// A kind, its definition, and its orthonormal form written as
// factor * (outputs damped by 1/sqrt2) of raw(inputs boosted by sqrt2):
// the inputs the raw transform weighs by a half (or, for DCT-I, by one
// against two) are raised so that every basis vector gets unit norm.
struct KindCase {
    // The kind handed to the dispatcher; it also seeds that kind's random signal in expected_for.
    TransformKind kind;
    // Used in failure messages and, through the instantiation's name generator, as the test-name
    // suffix, so it must be a valid identifier.
    const char* name;
    // The shortest length the value loops and the orthonormality check start from; DCT-I alone
    // needs 2.
    std::uint64_t min_length;
    // The long-double reference of the unnormalised transform of one block.
    std::vector<Ld> (*ref)(const std::vector<Ld>&);
    Ld (*ortho_factor)(Ld n);
    // These four flags say which end inputs are multiplied by sqrt2 before the reference runs
    // again, and which end outputs are divided by sqrt2 afterwards.
    bool boost_first_input;
    bool boost_last_input;
    bool damp_first_output;
    bool damp_last_output;
    // Extra lengths run once each, as a single block, by LargeAndAwkwardLengths.
    std::vector<std::uint64_t> large;
};

// Lets gtest print a parameter by its name instead of as raw bytes.
std::ostream& operator<<(std::ostream& os, const KindCase& c) { return os << c.name; }

const std::vector<KindCase>& all_kinds() {
    using namespace kelto::test;
    using K = TransformKind;
    // Built once, on the first call; INSTANTIATE_TEST_SUITE_P reads it when the tests are
    // registered.
    static const std::vector<KindCase> kinds = {
        {K::Dct1, "DCT_I", 2, &ref_dct1<Ld>, &factor_dct1, true, true, true, true, {97, 128, 129, 243, 1021, 1024}},
        {K::Dst1, "DST_I", 1, &ref_dst1<Ld>, &factor_n_plus_one, false, false, false, false, {97, 128, 500, 1021}},
        {K::Dct2, "DCT_II", 1, &ref_dct2<Ld>, &factor_n, false, false, true, false, {127, 243, 1000, 1028}},
        {K::Dct3, "DCT_III", 1, &ref_dct3<Ld>, &factor_n, true, false, false, false,
         {97, 128, 243, 255, 500, 1018, 1024}},
        {K::Dct4, "DCT_IV", 1, &ref_dct4<Ld>, &factor_n, false, false, false, false,
         {97, 127, 128, 243, 500, 1018, 1028, 4096}},
        {K::Dst2, "DST_II", 1, &ref_dst2<Ld>, &factor_n, false, false, false, true, {97, 128, 243, 1000, 1024}},
        {K::Dst3, "DST_III", 1, &ref_dst3<Ld>, &factor_n, false, true, false, false, {97, 127, 128, 256, 1021}},
        {K::Dst4, "DST_IV", 1, &ref_dst4<Ld>, &factor_n, false, false, false, false, {97, 256, 1018, 1028}},
        {K::Dct5, "DCT_V", 1, &ref_dct5<Ld>, &factor_n_minus_half, true, false, true, false, {97, 256, 1000}},
        {K::Dst5, "DST_V", 1, &ref_dst5<Ld>, &factor_n_plus_half, false, false, false, false, {97, 256, 1000}},
        {K::Dct6, "DCT_VI", 1, &ref_dct6<Ld>, &factor_n_minus_half, false, true, true, false, {97, 256, 1000}},
        {K::Dst6, "DST_VI", 1, &ref_dst6<Ld>, &factor_n_plus_half, false, false, false, false, {97, 256, 1000}},
        {K::Dct7, "DCT_VII", 1, &ref_dct7<Ld>, &factor_n_minus_half, true, false, false, true, {97, 128, 1021}},
        {K::Dst7, "DST_VII", 1, &ref_dst7<Ld>, &factor_n_plus_half, false, false, false, false, {97, 128, 1021}},
        {K::Dct8, "DCT_VIII", 1, &ref_dct8<Ld>, &factor_n_plus_half, false, false, false, false, {97, 256, 1000}},
        {K::Dst8, "DST_VIII", 1, &ref_dst8<Ld>, &factor_n_minus_half, false, true, false, true, {97, 256, 1000}},
    };
    return kinds;
}

// The order here is the index into Expected::by_scaling: 0 is none, 1 is scale, 2 is ortho.
constexpr Scaling kScalings[] = {Scaling::None, Scaling::Scale, Scaling::Ortho};
const char* scaling_name(Scaling s) {
    return s == Scaling::None ? "none" : s == Scaling::Scale ? "scale" : "ortho";
}

// The expected outputs of `blocks` consecutive transforms under each scaling.
// The input holds float values so that both precisions transform exactly the
// same numbers and share one reference.
struct Expected {
    std::vector<float> input;
    // One sequence per scaling, each holding every block back to back, so block b sits at [b*n,
    // (b+1)*n).
    std::vector<Ld> by_scaling[3];
};

// Builds the reference for every block separately, so a transform that leaks data between blocks
// of a batched call shows as an error.
Expected expected_for(const KindCase& c, std::uint64_t n, std::size_t blocks) {
    Expected e;
    // The seed depends on the kind, so each kind gets its own signal, while both precisions of one
    // kind share it.
    e.input = kelto::test::random_signal<float>(n * blocks, static_cast<unsigned>(c.kind) + 3);
    // The "scale" normalisation is sqrt(2/n) for every kind; for n = 8 it is 0.5.
    const Ld scale = std::sqrt(2.0L / static_cast<Ld>(n));
    const Ld ortho = c.ortho_factor(static_cast<Ld>(n));
    for (std::size_t b = 0; b < blocks; ++b) {
        // Widened to long double from the float input, so the reference starts from exactly the
        // values the executors see.
        std::vector<Ld> x(e.input.begin() + b * n, e.input.begin() + (b + 1) * n);
        // Taken before the boosts below, which change x in place.
        const auto raw = c.ref(x);
        if (c.boost_first_input) x.front() *= kSqrt2;
        if (c.boost_last_input) x.back() *= kSqrt2;
        // The reference is only run a second time when an input was boosted; otherwise the
        // unnormalised result is reused.
        auto orth = (c.boost_first_input || c.boost_last_input) ? c.ref(x) : raw;
        // The factor goes on first and the damping after it; for DCT-II at n = 4 the first output
        // becomes raw * 0.7071 / 1.4142 = raw * 0.5 and the others raw * 0.7071.
        for (Ld& v : orth) v *= ortho;
        if (c.damp_first_output) orth.front() /= kSqrt2;
        if (c.damp_last_output) orth.back() /= kSqrt2;
        for (std::size_t k = 0; k < n; ++k) {
            e.by_scaling[0].push_back(raw[k]);
            e.by_scaling[1].push_back(raw[k] * scale);
            e.by_scaling[2].push_back(orth[k]);
        }
    }
    return e;
}

// Plans through the dispatcher with each scaling and runs all blocks in one
// call, in place and out of place, so a normalisation that reads the wrong
// block's input shows.
template <class T>
void expect_values(const KindCase& c, std::uint64_t n, const Expected& e) {
    // The block count follows from the input size, since expected_for stores n * blocks samples.
    const std::size_t blocks = e.input.size() / n;
    for (int s = 0; s < 3; ++s) {
        const Scaling scaling = kScalings[s];
        // A fresh plan for each scaling, so each normalisation is checked on its own plan.
        auto plan = kelto::plan_kind<T>(c.kind, n, scaling);
        ASSERT_TRUE(plan.has_value()) << c.name << " n=" << n << " " << scaling_name(scaling) << ": "
                                      << describe(plan);
        ASSERT_EQ((*plan)->length(), n);
        // Converting the float input to T is exact for float and double alike.
        const std::vector<T> x(e.input.begin(), e.input.end());
        std::vector<T> in_place = x, out_of_place(x.size());
        const auto status = (*plan)->execute(in_place);
        ASSERT_TRUE(status.has_value()) << c.name << " n=" << n << ": " << describe(status);
        // x itself is left as it was by the in-place run, so the out-of-place run sees the same
        // input.
        const auto status_oop = (*plan)->execute_out_of_place(x, out_of_place);
        ASSERT_TRUE(status_oop.has_value()) << c.name << " n=" << n << ": " << describe(status_oop);
        // Both results are held to the same per-block reference, so in-place and out-of-place
        // paths must agree with it separately.
        for (const auto* y : {&in_place, &out_of_place})
            for (std::size_t b = 0; b < blocks; ++b) {
                std::vector<T> got(y->begin() + b * n, y->begin() + (b + 1) * n);
                std::vector<Ld> want(e.by_scaling[s].begin() + b * n, e.by_scaling[s].begin() + (b + 1) * n);
                // The tolerance grows with n, as set by the shared test helper.
                EXPECT_LE(kelto::test::max_rel_error(got, want), kelto::test::tolerance<T>(n))
                    << c.name << " n=" << n << " " << scaling_name(scaling) << " block " << b << " "
                    << (sizeof(T) == 4 ? "f32" : "f64") << (y == &in_place ? " in place" : " out of place");
            }
    }
}

class PlanKind : public ::testing::TestWithParam<KindCase> {};

// Two blocks per length, so every batched call also tests that blocks stay independent.
TEST_P(PlanKind, EveryLengthFromTheMinimumTo64) {
    const KindCase& c = GetParam();
    for (std::uint64_t n = c.min_length; n <= 64; ++n) {
        const Expected e = expected_for(c, n, 2);
        expect_values<float>(c, n, e);
        expect_values<double>(c, n, e);
        // Stops the length loop after a fatal failure rather than repeating it for every later
        // length.
        if (HasFatalFailure()) return;
    }
}

TEST_P(PlanKind, LargeAndAwkwardLengths) {
    const KindCase& c = GetParam();
    for (std::uint64_t n : c.large) {
        // A single block here keeps the long-double references of the longest lengths cheap.
        const Expected e = expected_for(c, n, 1);
        expect_values<float>(c, n, e);
        expect_values<double>(c, n, e);
        if (HasFatalFailure()) return;
    }
}

// The matrix of the "ortho" plan, built column by column from impulses (all
// in one batched call), satisfies Q^T Q = I: this checks the normalisation
// rules themselves, independently of the references above.
template <class T>
void expect_orthonormal(const KindCase& c, std::uint64_t n, double tol) {
    auto plan = kelto::plan_kind<T>(c.kind, n, Scaling::Ortho);
    ASSERT_TRUE(plan.has_value()) << c.name << " n=" << n << ": " << describe(plan);
    // An n by n identity: block i is the impulse at position i, so one batched call of n blocks
    // transforms every impulse.
    std::vector<T> q(n * n, T(0));
    for (std::uint64_t i = 0; i < n; ++i) q[i * n + i] = T(1);
    const auto status = (*plan)->execute(q);
    ASSERT_TRUE(status.has_value()) << describe(status);
    // Block i of q is column i of Q.
    double worst = 0;
    // Entry (i, j) of Q^T Q is the dot product of blocks i and j, summed in long double so the sum
    // adds no error of its own.
    for (std::uint64_t i = 0; i < n; ++i)
        for (std::uint64_t j = 0; j < n; ++j) {
            Ld dot = 0;
            for (std::uint64_t k = 0; k < n; ++k) dot += static_cast<Ld>(q[i * n + k]) * static_cast<Ld>(q[j * n + k]);
            // The worst absolute deviation from the identity matrix over all n * n entries.
            worst = std::max(worst, static_cast<double>(std::fabs(dot - (i == j ? 1.0L : 0.0L))));
        }
    EXPECT_LE(worst, tol) << c.name << " n=" << n << " " << (sizeof(T) == 4 ? "f32" : "f64");
}

TEST_P(PlanKind, OrthoIsOrthonormal) {
    const KindCase& c = GetParam();
    // Lengths below the kind's minimum are skipped, so DCT-I starts at 2.
    for (std::uint64_t n : {1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u, 9u, 12u, 16u, 17u, 31u, 32u}) {
        if (n < c.min_length) continue;
        // The float bound is looser than the double one, which expects near-exact orthonormality.
        expect_orthonormal<float>(c, n, 4e-6);
        expect_orthonormal<double>(c, n, 1e-14);
        if (HasFatalFailure()) return;
    }
}

// Length 0 is refused by the planner, before the scaling is looked at.
TEST_P(PlanKind, ZeroLengthIsRefusedWhateverTheScaling) {
    const KindCase& c = GetParam();
    for (Scaling s : kScalings) {
        auto f = kelto::plan_kind<float>(c.kind, 0, s);
        auto d = kelto::plan_kind<double>(c.kind, 0, s);
        ASSERT_FALSE(f.has_value()) << c.name << " " << scaling_name(s);
        ASSERT_FALSE(d.has_value()) << c.name << " " << scaling_name(s);
        // DCT-I reports its own minimum of two points for length 0, not the zero-size error the
        // other kinds give.
        if (c.kind == TransformKind::Dct1) {
            EXPECT_EQ(describe(f.error()), describe(DctError::minimum_points(2, "DCT-I")));
            // The user-facing message is checked alongside the debug text, here through the double
            // planner.
            EXPECT_EQ(kelto::dct_error_message(d.error()), "DCT-I requires at least 2 points");
        } else {
            EXPECT_EQ(describe(f.error()), describe(DctError::zero_sized_dct())) << c.name;
            EXPECT_EQ(kelto::dct_error_message(d.error()), "Zero sized DCT is not allowed") << c.name;
        }
    }
}

// Each test is named after the kind, for example AllKinds/PlanKind.OrthoIsOrthonormal/DCT_I.
INSTANTIATE_TEST_SUITE_P(AllKinds, PlanKind, ::testing::ValuesIn(all_kinds()),
                         [](const ::testing::TestParamInfo<KindCase>& info) { return std::string(info.param.name); });

// Length 1 gives the same minimum-points error as length 0, and under every scaling.
TEST(PlanKindErrors, DctIOfOnePointNeedsTwoWhateverTheScaling) {
    for (Scaling s : kScalings) {
        auto f = kelto::plan_kind<float>(TransformKind::Dct1, 1, s);
        auto d = kelto::plan_kind<double>(TransformKind::Dct1, 1, s);
        ASSERT_FALSE(f.has_value());
        ASSERT_FALSE(d.has_value());
        EXPECT_EQ(describe(f.error()), describe(DctError::minimum_points(2, "DCT-I"))) << scaling_name(s);
        EXPECT_EQ(describe(d.error()), describe(DctError::minimum_points(2, "DCT-I"))) << scaling_name(s);
        EXPECT_EQ(kelto::dct_error_message(f.error()), "DCT-I requires at least 2 points");
    }
    // Called directly, the DCT-I planner also refuses 1 and 0 with the minimum-points error rather
    // than with the zero-size one.
    EXPECT_EQ(describe(kelto::plan_dct1<double>(1).error()), describe(DctError::minimum_points(2, "DCT-I")));
    EXPECT_EQ(describe(kelto::plan_dct1<float>(0).error()), describe(DctError::minimum_points(2, "DCT-I")));
}

// ---- MDCT and IMDCT ----

template <class T>
void expect_mdct_pair(std::uint64_t n) {
    const std::size_t frames = 2;
    // Each frame holds 2n inputs and gives n coefficients, so two frames need 4n samples.
    const auto xf = kelto::test::random_signal<float>(2 * n * frames, 11);
    const std::vector<T> x(xf.begin(), xf.end());
    auto mdct = kelto::plan_mdct<T>(n);
    auto imdct = kelto::plan_imdct<T>(n);
    ASSERT_TRUE(mdct.has_value()) << "mdct " << n << ": " << describe(mdct);
    ASSERT_TRUE(imdct.has_value()) << "imdct " << n << ": " << describe(imdct);
    // length() reports the coefficient count n, not the frame length 2n.
    EXPECT_EQ((*mdct)->length(), n);
    EXPECT_EQ((*imdct)->length(), n);

    std::vector<T> coefficients(n * frames);
    ASSERT_TRUE((*mdct)->execute_out_of_place(x, coefficients).has_value());
    std::vector<T> frames_out(2 * n * frames);
    ASSERT_TRUE((*imdct)->execute_out_of_place(coefficients, frames_out).has_value());
    for (std::size_t f = 0; f < frames; ++f) {
        // The frame is widened from the float values, matching the samples x was built from.
        const std::vector<Ld> frame(xf.begin() + 2 * n * f, xf.begin() + 2 * n * (f + 1));
        const std::vector<T> got(coefficients.begin() + n * f, coefficients.begin() + n * (f + 1));
        // Errors are judged against the frame length 2n.
        EXPECT_LE(kelto::test::max_rel_error(got, kelto::test::ref_mdct(frame)), kelto::test::tolerance<T>(2 * n))
            << "mdct n=" << n << " frame " << f;
        // The IMDCT reference is fed the computed coefficients rather than reference ones, so the
        // IMDCT is checked apart from any MDCT error.
        const std::vector<Ld> block(got.begin(), got.end());
        const std::vector<T> back(frames_out.begin() + 2 * n * f, frames_out.begin() + 2 * n * (f + 1));
        EXPECT_LE(kelto::test::max_rel_error(back, kelto::test::ref_imdct(block)), kelto::test::tolerance<T>(2 * n))
            << "imdct n=" << n << " frame " << f;
    }
}

template <class T>
class PlanMdct : public ::testing::Test {};
using Precisions = ::testing::Types<float, double>;
TYPED_TEST_SUITE(PlanMdct, Precisions);

TYPED_TEST(PlanMdct, ValuesMatchTheDefinitions) {
    std::vector<std::uint64_t> lengths;
    // Every even length from 4 to 64, including those such as 6 and 10 that are not multiples of
    // 4.
    for (std::uint64_t n = 4; n <= 64; n += 2) lengths.push_back(n);
    lengths.insert(lengths.end(), {92, 128, 254, 500, 1018, 1024});
    for (std::uint64_t n : lengths) {
        expect_mdct_pair<TypeParam>(n);
        if (this->HasFatalFailure()) return;
    }
}

// Sine-windowed frames at a hop of N: windowing the IMDCT output again and
// overlapping the frames cancels the time-domain aliasing, leaving N/2 times
// the signal wherever two frames overlap.
TYPED_TEST(PlanMdct, WindowedOverlapAddReconstructs) {
    using T = TypeParam;
    // 6 and 46 are even but not multiples of 4, and the planners accept them.
    for (std::uint64_t n : {4u, 6u, 16u, 46u, 64u, 256u}) {
        const std::size_t frames = 6;
        // Frames of 2n at a hop of n span (frames - 1) * n + 2n = (frames + 1) * n samples.
        const auto xf = kelto::test::random_signal<float>((frames + 1) * n, 13);
        std::vector<T> window(2 * n);
        for (std::uint64_t j = 0; j < 2 * n; ++j)
            window[j] = static_cast<T>(kelto::test::sin_frac(static_cast<long long>(2 * j + 1),
                                                             static_cast<long long>(4 * n)));
        std::vector<T> windowed(2 * n * frames);
        for (std::size_t f = 0; f < frames; ++f)
            for (std::uint64_t j = 0; j < 2 * n; ++j) windowed[2 * n * f + j] = window[j] * T(xf[n * f + j]);
        auto mdct = kelto::plan_mdct<T>(n);
        auto imdct = kelto::plan_imdct<T>(n);
        ASSERT_TRUE(mdct && imdct) << n << ": " << describe(mdct) << " / " << describe(imdct);
        std::vector<T> coefficients(n * frames), back(2 * n * frames);
        ASSERT_TRUE((*mdct)->execute_out_of_place(windowed, coefficients).has_value());
        ASSERT_TRUE((*imdct)->execute_out_of_place(coefficients, back).has_value());
        std::vector<T> sum((frames + 1) * n, T(0));
        for (std::size_t f = 0; f < frames; ++f)
            for (std::uint64_t j = 0; j < 2 * n; ++j) sum[n * f + j] += window[j] * back[2 * n * f + j];
        const Ld half_n = static_cast<Ld>(n) / 2;
        // The first and last n samples are covered by a single frame, so they are left out; with n
        // = 4 and 6 frames, samples 4 to 23 of the 28 are compared.
        std::vector<T> got(sum.begin() + n, sum.begin() + frames * n);
        std::vector<Ld> want;
        for (std::size_t j = n; j < frames * n; ++j) want.push_back(half_n * xf[j]);
        // Four times the usual bound, since each compared sample sums two windowed frames.
        EXPECT_LE(kelto::test::max_rel_error(got, want), 4 * kelto::test::tolerance<T>(2 * n)) << "n=" << n;
    }
}

TYPED_TEST(PlanMdct, LengthErrorsAndTheirTexts) {
    using T = TypeParam;
    struct Case {
        const char* what;
        // The plan result is computed when the array is built, so every planner call runs before
        // any check.
        PlanResult<T> result;
        DctError error;
        const char* text;
    };
    // An odd length is refused as odd even when it is below 4 (1 and 3), while 2, which is even,
    // is refused as not a multiple of 4.
    const Case cases[] = {
        {"mdct 0", kelto::plan_mdct<T>(0), DctError::zero_sized_dct(), "Zero sized DCT is not allowed"},
        {"imdct 0", kelto::plan_imdct<T>(0), DctError::zero_sized_dct(), "Zero sized DCT is not allowed"},
        {"mdct 2", kelto::plan_mdct<T>(2), DctError::invalid_size_multiplier(2, 4),
         "Size 2 is assumed to be multiplier of 4 to execute many DFT, but it wasn't"},
        {"imdct 2", kelto::plan_imdct<T>(2), DctError::invalid_size_multiplier(2, 4),
         "Size 2 is assumed to be multiplier of 4 to execute many DFT, but it wasn't"},
        {"mdct 3", kelto::plan_mdct<T>(3), DctError::only_even_transform(3),
         "Transform function must have even length, but received 3"},
        {"imdct 5", kelto::plan_imdct<T>(5), DctError::only_even_transform(5),
         "Transform function must have even length, but received 5"},
        {"mdct 1", kelto::plan_mdct<T>(1), DctError::only_even_transform(1),
         "Transform function must have even length, but received 1"},
    };
    for (const auto& c : cases) {
        ASSERT_FALSE(c.result.has_value()) << c.what;
        EXPECT_EQ(describe(c.result.error()), describe(c.error)) << c.what;
        EXPECT_EQ(kelto::dct_error_message(c.result.error()), c.text) << c.what;
    }
    // 4 is the shortest length both lapped planners accept.
    EXPECT_TRUE(kelto::plan_mdct<T>(4).has_value());
    EXPECT_TRUE(kelto::plan_imdct<T>(4).has_value());
}

// ---- Lengths that cannot be served ----

// Lengths whose FFT length or scratch does not fit in 64 bits are refused
// through the dispatcher as well, whatever the scaling, instead of giving a
// plan of a wrapped length.
TEST(PlanKindLimits, OverflowingLengthsGiveSizeOverflow) {
    using K = TransformKind;
    // Each case pairs a kind with a length at which it must refuse with a size overflow.
    const struct {
        K kind;
        std::uint64_t n;
    } cases[] = {
        {K::Dct1, kTwoTo(63)},     {K::Dst1, kMax},           {K::Dst1, kTwoTo(63) - 1}, {K::Dct5, kTwoTo(63)},
        {K::Dst5, kMax},           {K::Dct6, kTwoTo(62)},     {K::Dst6, kTwoTo(63)},     {K::Dct7, kTwoTo(62)},
        {K::Dst7, kTwoTo(63)},     {K::Dct8, kTwoTo(61)},     {K::Dst8, kTwoTo(61)},     {K::Dst2, kMax},
        {K::Dst3, kMax - 2},
    };
    // Every case runs under all three scalings in both precisions, so the refusal cannot depend on
    // the wrapper.
    for (const auto& c : cases)
        for (Scaling s : kScalings) {
            auto f = kelto::plan_kind<float>(c.kind, c.n, s);
            auto d = kelto::plan_kind<double>(c.kind, c.n, s);
            // The kind is printed as its integer value in failure messages.
            ASSERT_FALSE(f.has_value()) << static_cast<int>(c.kind) << " n=" << c.n;
            ASSERT_FALSE(d.has_value()) << static_cast<int>(c.kind) << " n=" << c.n;
            EXPECT_EQ(f.error().kind, DctErrorKind::SizeOverflow)
                << static_cast<int>(c.kind) << " n=" << c.n << ": " << describe(f.error());
            EXPECT_EQ(d.error().kind, DctErrorKind::SizeOverflow)
                << static_cast<int>(c.kind) << " n=" << c.n << ": " << describe(d.error());
        }
    // The planners that reach an FFT of the length itself refuse them too
    // when called directly (DCT-I of 2^64 - 1 through its inner DCT-I of 2^63).
    for (auto r : {kelto::plan_dst2<double>(kMax), kelto::plan_dst3<double>(kMax - 2),
                   kelto::plan_dct3<double>(kMax - 2), kelto::plan_dct1<double>(kMax),
                   kelto::plan_dct1<double>(kTwoTo(63))}) {
        ASSERT_FALSE(r.has_value());
        EXPECT_EQ(r.error().kind, DctErrorKind::SizeOverflow) << describe(r.error());
    }
}

// A length the FFT engine cannot plan: the DCT-IV planner (and the DST-IV
// through it) reports `FftError` with the engine's text, the others the
// engine's `CantCreateUnderlyingFft` unchanged.
TEST(PlanKindLimits, EngineRefusalIsFftErrorOnlyForDctIv) {
    const std::uint64_t prime = 2147483659ull;  // odd, above the engine's largest length
    // Reaches the engine directly, so the refusal carries the FftError kind.
    auto dct4 = kelto::plan_dct4<double>(prime);
    ASSERT_FALSE(dct4.has_value());
    EXPECT_EQ(dct4.error().kind, DctErrorKind::FftError) << describe(dct4.error());
    // rfind with position 0 is a prefix test: the message must start with the given text.
    EXPECT_EQ(kelto::dct_error_message(dct4.error()).rfind("Underlying fft error ", 0), 0u);
    auto dst4 = kelto::plan_dst4<float>(prime);
    ASSERT_FALSE(dst4.has_value());
    EXPECT_EQ(dst4.error().kind, DctErrorKind::FftError) << describe(dst4.error());
    // The last length, 2^30 + 2, is even, so DCT-I's even path reaches the engine as well.
    for (auto r : {kelto::plan_dst2<double>(prime), kelto::plan_dct3<double>(prime), kelto::plan_dst3<double>(prime),
                   kelto::plan_dct1<double>(kTwoTo(30) + 2)}) {
        ASSERT_FALSE(r.has_value());
        EXPECT_EQ(r.error().kind, DctErrorKind::CantCreateUnderlyingFft) << describe(r.error());
        // The engine's text is passed on, so it must not be empty.
        EXPECT_FALSE(r.error().text.empty());
    }
}

// Planning a huge length runs in a child process whose address space is
// capped a little above its current size, so that a planner which builds
// tables for it level by level cannot take the machine's memory. The child
// reports the outcome and how much its peak resident size grew.
using kelto::test::status_kib;

// Exit code 0 means the planner refused with an expected error kind and stayed within the memory
// bound; every other code fails the test.
constexpr int kPlanned = 1, kUnexpectedError = 2, kThrew = 3, kTookMemory = 4;
// 512 MiB of address space above the child's size, passed to the cap in bytes.
constexpr std::uint64_t kHeadroomKib = 512 * 1024;
// The most the peak resident size may grow, 128 MiB, before the outcome counts as kTookMemory.
constexpr std::uint64_t kAllowedGrowthKib = 128 * 1024;

template <class T>
kelto::test::ChildOutcome plan_huge_in_child(std::uint64_t n, PlanResult<T> (*plan)(std::uint64_t)) {
    // The lambda runs in the child; it fills text with a report and returns the exit code the
    // parent checks.
    return kelto::test::run_in_child([&](std::string& text) {
        // Returns kCannotCap before any planning is attempted.
        if (!kelto::test::cap_address_space(kHeadroomKib * 1024)) return kelto::test::kCannotCap;
        int code = 0;
        // After 120 seconds SIGALRM ends the child by default, so a planner that never returns
        // shows up as a signal in the parent.
        alarm(120);
        // VmHWM is the peak resident set size from /proc/self/status; taking it before planning
        // isolates the growth the planner caused.
        const std::uint64_t before = status_kib("VmHWM");
        try {
            auto r = plan(n);
            // A plan that succeeds is a failure here: every length in this group must be refused.
            if (r) {
                code = kPlanned;
                text = "planned, length " + std::to_string((*r)->length());
            } else {
                const auto k = r.error().kind;
                // The lapped transforms refuse odd lengths before anything else.
                code = (k == DctErrorKind::OutOfMemory || k == DctErrorKind::CantCreateUnderlyingFft ||
                        k == DctErrorKind::SizeOverflow || k == DctErrorKind::FftError ||
                        k == DctErrorKind::OnlyEvenTransform)
                           ? 0
                           : kUnexpectedError;
                text = describe(r.error());
            }
        } catch (const std::exception& e) {
            code = kThrew;
            text = std::string("threw: ") + e.what();
        }
        // VmHWM is a high-water mark and never falls, so this difference cannot go negative.
        const std::uint64_t growth = status_kib("VmHWM") - before;
        text += "; peak resident growth " + std::to_string(growth) + " KiB";
        // The memory check only overrides an outcome that was otherwise acceptable, so the first
        // fault found keeps its own code.
        if (code == 0 && growth > kAllowedGrowthKib) code = kTookMemory;
        return code;
    });
}

// A plain function pointer; the capture-free lambdas below convert to it.
template <class T>
using Planner = PlanResult<T> (*)(std::uint64_t);

// The public entry points: the dispatcher for each of the sixteen kinds, and
// the two lapped transforms.
template <class T>
std::vector<std::pair<std::string, Planner<T>>> every_entry_point() {
    std::vector<std::pair<std::string, Planner<T>>> all;
// Every kind goes through the dispatcher with Scaling::Ortho, the path with the most wrapping.
#define KELTO_KIND_ENTRY(kind)                                                                         \
    all.emplace_back(#kind, [](std::uint64_t n) { return kelto::plan_kind<T>(TransformKind::kind, n, Scaling::Ortho); });
    KELTO_KIND_ENTRY(Dct1) KELTO_KIND_ENTRY(Dst1) KELTO_KIND_ENTRY(Dct2) KELTO_KIND_ENTRY(Dct3)
    KELTO_KIND_ENTRY(Dct4) KELTO_KIND_ENTRY(Dst2) KELTO_KIND_ENTRY(Dst3) KELTO_KIND_ENTRY(Dst4)
    KELTO_KIND_ENTRY(Dct5) KELTO_KIND_ENTRY(Dst5) KELTO_KIND_ENTRY(Dct6) KELTO_KIND_ENTRY(Dst6)
    KELTO_KIND_ENTRY(Dct7) KELTO_KIND_ENTRY(Dst7) KELTO_KIND_ENTRY(Dct8) KELTO_KIND_ENTRY(Dst8)
#undef KELTO_KIND_ENTRY
    all.emplace_back("Mdct", &kelto::plan_mdct<T>);
    all.emplace_back("Imdct", &kelto::plan_imdct<T>);
    // 18 entry points in all: the 16 kinds and the two lapped transforms.
    return all;
}

template <class T>
void expect_huge_lengths_refused() {
    // AddressSanitizer reserves large virtual ranges, which an address-space cap would break, so
    // the test is skipped under it.
    if (kelto::test::kUnderAsan) GTEST_SKIP() << kelto::test::kAsanCapReason;
    // Powers of two (split-radix chains), a power of three (mixed-radix
    // chains), an odd length with large prime factors, lengths whose FFT
    // fits in 64 bits but whose scratch does not (DCT-VIII, DST-I), and the
    // top of the range.
    const std::uint64_t lengths[] = {kTwoTo(40), 847288609443ull, kTwoTo(40) + 1, kTwoTo(60), kTwoTo(62),
                                     kTwoTo(63), kMax};
    // Each entry point and length runs in a child of its own, so one planner's allocations cannot
    // affect the next.
    for (const auto& [name, plan] : every_entry_point<T>())
        for (std::uint64_t n : lengths) {
            const auto r = plan_huge_in_child<T>(n, plan);
            // Skips the whole test at the first child that could not be capped, since none of the
            // later ones could be either.
            if (!r.capped) GTEST_SKIP() << "the address space cannot be capped here";
            // Passes only if the child exited normally with code 0; a child killed by a signal,
            // such as the alarm, fails with that signal's number.
            EXPECT_TRUE(r.exited && r.code == 0)
                << name << " n=" << n << (sizeof(T) == 4 ? " f32" : " f64") << ": "
                << (r.exited ? "exit code " + std::to_string(r.code) : "signal " + std::to_string(r.signal))
                << ", " << r.text;
        }
}

TEST(PlanKindLimits, HugeLengthsGiveAnErrorWithoutTakingMemoryF64) { expect_huge_lengths_refused<double>(); }
TEST(PlanKindLimits, HugeLengthsGiveAnErrorWithoutTakingMemoryF32) { expect_huge_lengths_refused<float>(); }

// ---- The algorithm each planner picks ----

template <template <class> class Executor, class T = double>
bool is_a(const PlanResult<T>& plan) {
    // dynamic_cast to the exact executor type, so a plan of another class, even a wrapper around
    // this one, gives false.
    return plan.has_value() && dynamic_cast<const Executor<T>*>(plan->get()) != nullptr;
}

TEST(PlanChoiceDst2, ButterfliesForTheFixedLengths) {
    // Each fixed length from 2 to 9 has its own butterfly executor.
    EXPECT_TRUE(is_a<kelto::Dst2Butterfly2>(kelto::plan_dst2<double>(2)));
    EXPECT_TRUE(is_a<kelto::Dst2Butterfly3>(kelto::plan_dst2<double>(3)));
    // Length 4 has a vectorised twin where AVX2/FMA is present.
    EXPECT_EQ(is_a<kelto::Dst2Butterfly4>(kelto::plan_dst2<double>(4)), !kelto::cpu_has_avx2_fma());
    EXPECT_TRUE(is_a<kelto::Dst2Butterfly5>(kelto::plan_dst2<double>(5)));
    EXPECT_TRUE(is_a<kelto::Dst2Butterfly6>(kelto::plan_dst2<double>(6)));
    EXPECT_TRUE(is_a<kelto::Dst2Butterfly7>(kelto::plan_dst2<double>(7)));
    EXPECT_TRUE(is_a<kelto::Dst2Butterfly8>(kelto::plan_dst2<double>(8)));
    EXPECT_TRUE(is_a<kelto::Dst2Butterfly9>(kelto::plan_dst2<double>(9)));
    // Length 16 is checked in float precision.
    EXPECT_TRUE((is_a<kelto::Dst2Butterfly16, float>(kelto::plan_dst2<float>(16))));
    // Not cached: every call builds its own.
    auto a = kelto::plan_dst2<double>(8), b = kelto::plan_dst2<double>(8);
    ASSERT_TRUE(a && b);
    EXPECT_NE(a->get(), b->get());
}

TEST(PlanChoiceDst2, DecompositionsAndTheFftFallback) {
    // Length 1 takes the FFT executor rather than any butterfly.
    EXPECT_TRUE(is_a<kelto::Dst2Fft>(kelto::plan_dst2<double>(1)));
    // Multiples of 3 from 12 to 24 take the radix-3 decomposition, while 27 and 30 on the next
    // line go through the FFT.
    for (std::uint64_t n : {12u, 15u, 18u, 21u, 24u}) EXPECT_TRUE(is_a<kelto::Dst2Radix3>(kelto::plan_dst2<double>(n))) << n;
    for (std::uint64_t n : {27u, 30u, 10u, 11u, 17u}) EXPECT_TRUE(is_a<kelto::Dst2Fft>(kelto::plan_dst2<double>(n))) << n;
    for (std::uint64_t n : {32u, 64u, 1024u}) {
        // The vectorised twin is a different class, so it is recognised by the prefix of its
        // describe() text instead.
        if (kelto::cpu_has_avx2_fma()) {
            auto p = kelto::plan_dst2<float>(n);
            ASSERT_TRUE(p.has_value());
            EXPECT_TRUE((*p)->describe().starts_with("AvxDst2SplitRadixF(")) << n;
        } else {
            EXPECT_TRUE((is_a<kelto::Dst2SplitRadix, float>(kelto::plan_dst2<float>(n)))) << n;
        }
    }
}

TEST(PlanChoiceDct1, EvenLengthsUseTheFftAndOddOnesSplitRadix) {
    // Even lengths take the FFT executor whatever their factors, including the power of two 1024.
    for (std::uint64_t n : {10u, 16u, 12u, 1024u}) EXPECT_TRUE(is_a<kelto::Dct1Fft>(kelto::plan_dct1<double>(n))) << n;
    // Odd lengths, 1021 among them, take split radix.
    for (std::uint64_t n : {11u, 13u, 15u, 19u, 33u, 1021u})
        EXPECT_TRUE(is_a<kelto::Dct1SplitRadix>(kelto::plan_dct1<double>(n))) << n;
}

TEST(PlanChoiceDct3, LengthsWithoutSmallFactorsUseTheFft) {
    // 34 and 2176 are even multiples of 17, so a factor of 2 alone does not keep them off the FFT.
    for (std::uint64_t n : {17u, 34u, 2176u}) EXPECT_TRUE(is_a<kelto::Dct3Fft>(kelto::plan_dct3<double>(n))) << n;
}

TEST(PlanChoiceDct4, OddAndEvenFftExecutors) {
    // Odd lengths, among them 529 = 23 squared, use Dct4Odd.
    for (std::uint64_t n : {31u, 37u, 529u}) EXPECT_TRUE(is_a<kelto::Dct4Odd>(kelto::plan_dct4<double>(n))) << n;
    // Even lengths that are not multiples of 8 here use the even FFT executor, checked in float
    // precision.
    for (std::uint64_t n : {92u, 116u, 184u})
        EXPECT_TRUE((is_a<kelto::Dct4FftEven, float>(kelto::plan_dct4<float>(n)))) << n;
}

TEST(PlanChoiceDst3, UncachedLengthsUseTheFft) {
    // The FFT executor serves both length 1 and short lengths such as 6 and 12.
    for (std::uint64_t n : {1u, 6u, 7u, 12u, 17u}) EXPECT_TRUE(is_a<kelto::Dst3Fft>(kelto::plan_dst3<double>(n))) << n;
}

TEST(PlanChoiceWrappers, DstIvMdctAndImdct) {
    for (std::uint64_t n : {1u, 5u, 31u, 64u, 92u}) {
        auto p = kelto::plan_dst4<double>(n);
        // DST-IV is served through the DCT-IV wrapper for odd and even lengths alike.
        EXPECT_TRUE(is_a<kelto::Dst4Dct4>(p)) << n;
        if (p) {
            // The wrapper reports the same length it was planned with.
            EXPECT_EQ((*p)->length(), n);
        }
    }
    for (std::uint64_t n : {4u, 6u, 1024u}) {
        // Length 6, not a multiple of 4, takes the same executors as 4 and 1024.
        EXPECT_TRUE(is_a<kelto::MdctDct4>(kelto::plan_mdct<double>(n))) << n;
        EXPECT_TRUE(is_a<kelto::ImdctFft>(kelto::plan_imdct<double>(n))) << n;
    }
}

TEST(PlanChoiceFftKinds, EveryLengthTakesTheKindsFftExecutor) {
    // These seven kinds take their FFT executor at every length listed, from 1 up.
    for (std::uint64_t n : {1u, 2u, 7u, 64u, 1000u}) {
        EXPECT_TRUE(is_a<kelto::Dst1Fft>(kelto::plan_dst1<double>(n))) << n;
        EXPECT_TRUE(is_a<kelto::Dct5Fft>(kelto::plan_dct5<double>(n))) << n;
        EXPECT_TRUE(is_a<kelto::Dst5Fft>(kelto::plan_dst5<double>(n))) << n;
        EXPECT_TRUE(is_a<kelto::Dct6Fft>(kelto::plan_dct6<double>(n))) << n;
        EXPECT_TRUE(is_a<kelto::Dst6Fft>(kelto::plan_dst6<double>(n))) << n;
        EXPECT_TRUE(is_a<kelto::Dct8Fft>(kelto::plan_dct8<double>(n))) << n;
        EXPECT_TRUE(is_a<kelto::Dst8Fft>(kelto::plan_dst8<double>(n))) << n;
    }
    // DCT-VII and DST-VII are checked over separate length lists.
    for (std::uint64_t n : {1u, 5u, 6u, 7u, 9u, 100u}) EXPECT_TRUE(is_a<kelto::Dct7Fft>(kelto::plan_dct7<double>(n))) << n;
    for (std::uint64_t n : {1u, 9u, 15u, 17u, 100u}) EXPECT_TRUE(is_a<kelto::Dst7Fft>(kelto::plan_dst7<double>(n))) << n;
}

// "none" hands back the planner's executor itself; the other scalings wrap it.
TEST(PlanChoiceWrappers, ScalingWrapsThePlannersChoice) {
    // With no scaling, the dispatcher's result is the planner's own executor.
    auto none = kelto::plan_kind<double>(TransformKind::Dct4, 31, Scaling::None);
    EXPECT_TRUE(is_a<kelto::Dct4Odd>(none));
    for (Scaling s : {Scaling::Scale, Scaling::Ortho}) {
        auto p = kelto::plan_kind<double>(TransformKind::Dst2, 12, s);
        ASSERT_TRUE(p.has_value()) << describe(p);
        // Scale and ortho return a ScalingWrapper; inner() gives the executor it wraps.
        auto w = dynamic_cast<const kelto::ScalingWrapper<double>*>(p->get());
        ASSERT_NE(w, nullptr);
        // The wrapped executor is the one plan_dst2 picks for length 12 on its own.
        EXPECT_NE(dynamic_cast<const kelto::Dst2Radix3<double>*>(w->inner().get()), nullptr);
    }
}

}  // namespace
