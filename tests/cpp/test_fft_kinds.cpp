// The executors that run one real FFT per block: DCT-I, DST-I and the DCT and
// DST of types V to VIII, against the long-double references, plus the frame's
// checks, batches, scratch handling, length-1 shortcuts, zero length, size
// overflow and FFT failures.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "error.h"
#include "fft_engine.h"
#include "panic.h"
#include "reference.h"
#include "type1/fft.h"
#include "type1/dst.h"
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
using kelto::DctExecutor;
using kelto::ExecutorHandle;
using kelto::PlanResult;
using kelto::Status;
using kelto::test::Ld;

// Runs the executors that compute DCT-I, DST-I and the DCT and DST of types V to VIII with one
// real FFT per block. It drives them through a KindCase table that gives each kind's factory,
// long-double reference, minimum length and length-1 shortcut. Each typed test walks the table,
// builds executors through build, and compares results with the references or with each other bit
// for bit through same_bits. Error outcomes are compared as debug strings produced by describe.
// FailingFft wraps an engine FFT and is injected through Dct1Fft::create_with_fft to fail on one
// chosen call, showing how a failure in the middle of a batch is reported.
template <class T>
struct KindCase {
    const char* name;
    std::uint64_t min_length;  // smallest length with at least one value
    bool halves_single;        // length 1 is x/2 without the FFT
    // Factory returning the executor or a DctError for a given length.
    PlanResult<T> (*make)(std::uint64_t);
    // Long-double reference output for a single block.
    std::vector<Ld> (*ref)(const std::vector<T>&);
};

template <class T>
std::vector<KindCase<T>> all_kinds() {
    using namespace kelto;
    using namespace kelto::test;
    // DCT-I starts at 2 because length 1 panics; the four kinds flagged true take the length-1
    // halving shortcut.
    return {
        {"DCT-I", 2, false, &make_dct1_fft<T>, &ref_dct1<T>},
        {"DST-I", 1, false, &make_dst1_fft<T>, &ref_dst1<T>},
        {"DCT-V", 1, true, &make_dct5_fft<T>, &ref_dct5<T>},
        {"DST-V", 1, false, &make_dst5_fft<T>, &ref_dst5<T>},
        {"DCT-VI", 1, true, &make_dct6_fft<T>, &ref_dct6<T>},
        {"DST-VI", 1, false, &make_dst6_fft<T>, &ref_dst6<T>},
        {"DCT-VII", 1, true, &make_dct7_fft<T>, &ref_dct7<T>},
        {"DST-VII", 1, false, &make_dst7_fft<T>, &ref_dst7<T>},
        {"DCT-VIII", 1, false, &make_dct8_fft<T>, &ref_dct8<T>},
        {"DST-VIII", 1, true, &make_dst8_fft<T>, &ref_dst8<T>},
    };
}

// Success becomes the literal "success" and an error its debug text, so EXPECT_EQ compares errors
// by content and prints readable text on mismatch.
std::string describe(const Status& s) { return s ? std::string("success") : kelto::dct_error_debug(s.error()); }
std::string describe(const DctError& e) { return kelto::dct_error_debug(e); }

template <class T>
ExecutorHandle<T> build(const KindCase<T>& kind, std::uint64_t n) {
    auto r = kind.make(n);
    // A construction failure is recorded as non-fatal and nullptr is returned, so the caller's
    // ASSERT_TRUE ends the test.
    if (!r) ADD_FAILURE() << kind.name << " of " << n << ": " << describe(r.error());
    return r ? *r : nullptr;
}

// Bit-exact comparison, so that signed zeros and NaNs count.
template <class T>
bool same_bits(const std::vector<T>& a, const std::vector<T>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::memcmp(&a[i], &b[i], sizeof(T)) != 0) return false;
    return true;
}

template <class T>
class FftKinds : public ::testing::Test {};
using Precisions = ::testing::Types<float, double>;
TYPED_TEST_SUITE(FftKinds, Precisions);

// Primes, powers of two, smooth lengths, 2 * prime and 4 * prime.
const std::vector<std::uint64_t> kLargeLengths = {97, 127, 128, 243, 254, 256, 257, 360, 508, 1000, 1018, 1021, 1024, 1028};

TYPED_TEST(FftKinds, MatchesReferenceFromMinimumLengthUp) {
    using T = TypeParam;
    for (const auto& kind : all_kinds<T>()) {
        std::vector<std::uint64_t> lengths;
        // Every length from the kind's minimum up to 64, then the large list.
        for (std::uint64_t n = kind.min_length; n <= 64; ++n) lengths.push_back(n);
        lengths.insert(lengths.end(), kLargeLengths.begin(), kLargeLengths.end());
        for (std::uint64_t n : lengths) {
            auto exec = build(kind, n);
            ASSERT_TRUE(exec);
            ASSERT_EQ(exec->length(), n);
            auto data = kelto::test::random_signal<T>(n, 3);
            const auto want = kind.ref(data);
            ASSERT_EQ(describe(exec->execute(data)), "success") << kind.name << " " << n;
            EXPECT_LE(kelto::test::max_rel_error(data, want), kelto::test::tolerance<T>(n)) << kind.name << " " << n;
        }
    }
}

// Blocks are independent, in place equals out of place, the input survives,
// and neither caller scratch contents nor its excess length matter.
TYPED_TEST(FftKinds, BatchesInPlaceOutOfPlaceAndScratchAgree) {
    using T = TypeParam;
    // The minimum length and the one after it reach the smallest paths; 5, 12, 17 and 64 add odd,
    // even, prime and power-of-two lengths.
    for (const auto& kind : all_kinds<T>()) {
        for (std::uint64_t n : {kind.min_length, kind.min_length + 1, std::uint64_t{5}, std::uint64_t{12},
                                std::uint64_t{17}, std::uint64_t{64}}) {
            SCOPED_TRACE(std::string(kind.name) + " " + std::to_string(n));
            auto exec = build(kind, n);
            ASSERT_TRUE(exec);
            const auto input = kelto::test::random_signal<T>(3 * n, 11);

            // Each of the three blocks is run on its own, giving the reference that the batched
            // calls must equal bit for bit.
            std::vector<T> singles;
            for (std::uint64_t b = 0; b < 3; ++b) {
                std::vector<T> block(input.begin() + b * n, input.begin() + (b + 1) * n);
                ASSERT_EQ(describe(exec->execute(block)), "success");
                singles.insert(singles.end(), block.begin(), block.end());
            }

            auto batch = input;
            ASSERT_EQ(describe(exec->execute(batch)), "success");
            EXPECT_TRUE(same_bits(batch, singles));

            // The output is prefilled with 7 so any position left unwritten shows up.
            std::vector<T> out(3 * n, T(7));
            ASSERT_EQ(describe(exec->execute_out_of_place(input, out)), "success");
            EXPECT_TRUE(same_bits(out, singles));
            // Regenerating the same seeded signal shows that the out-of-place call left its input
            // as it was.
            EXPECT_TRUE(same_bits(input, kelto::test::random_signal<T>(3 * n, 11)));

            // Same alignment as the allocating call, filled with garbage, with
            // a tail that must stay untouched.
            const std::uint64_t len = exec->scratch_length();
            auto scratch = kelto::AlignedBuffer<T>::zeroed(len + 5);
            ASSERT_TRUE(scratch);
            // NaN everywhere shows the executor never uses scratch contents it has not written;
            // the -3 tail then shows only the first len elements are touched.
            for (auto& v : *scratch) v = std::numeric_limits<T>::quiet_NaN();
            for (std::uint64_t i = len; i < len + 5; ++i) (*scratch)[i] = T(-3);
            auto with_scratch = input;
            ASSERT_EQ(describe(exec->execute_with_scratch(with_scratch, scratch->span())), "success");
            EXPECT_TRUE(same_bits(with_scratch, singles));
            for (std::uint64_t i = len; i < len + 5; ++i) EXPECT_EQ((*scratch)[i], T(-3));
        }
    }
}

TYPED_TEST(FftKinds, SizeChecksComeInOrderAndTouchNothing) {
    using T = TypeParam;
    for (const auto& kind : all_kinds<T>()) {
        for (std::uint64_t n : {std::uint64_t{1}, std::uint64_t{2}, std::uint64_t{6}}) {
            if (n < kind.min_length) continue;
            SCOPED_TRACE(std::string(kind.name) + " " + std::to_string(n));
            auto exec = build(kind, n);
            ASSERT_TRUE(exec);
            // For the halving kinds at length 1 the scratch is ignored, so the short-scratch
            // checks below do not apply.
            const bool shortcut = kind.halves_single && n == 1;
            const std::uint64_t len = exec->scratch_length();
            std::vector<T> scratch(len + 1);

            // At n = 1 any length is a whole number of blocks, so the multiplier error cannot
            // arise.
            if (n > 1) {  // every length is a multiple of 1
                std::vector<T> odd(n + 1, T(1));
                EXPECT_EQ(describe(exec->execute_with_scratch(odd, scratch)),
                          describe(DctError::invalid_size_multiplier(n + 1, n)));
                std::vector<T> out(2 * n + 1, T(9));
                std::vector<T> in(n + 1, T(1));
                // With input n + 1 and output 2n + 1 both invalid, the error names the input, so
                // the input is checked first.
                EXPECT_EQ(describe(exec->execute_out_of_place_with_scratch(in, out, scratch)),
                          describe(DctError::invalid_size_multiplier(n + 1, n)));
                in.assign(2 * n, T(1));
                // With a valid 2n input and a 2n + 1 output, the error is the output's multiplier,
                // not the size mismatch, so multiplier checks precede the match check.
                EXPECT_EQ(describe(exec->execute_out_of_place_with_scratch(in, out, scratch)),
                          describe(DctError::invalid_size_multiplier(2 * n + 1, n)));
                // None of the failing calls wrote to the output.
                EXPECT_EQ(out, std::vector<T>(2 * n + 1, T(9)));
            }
            if (!shortcut) {
                // One element short: rejected before anything is written.
                std::vector<T> buf(2 * n, T(2));
                std::span<T> short_scratch(scratch.data(), len - 1);
                // Both buffer and scratch are prefilled, and a scratch one element short is
                // rejected with the buffer left all 2.
                EXPECT_EQ(describe(exec->execute_with_scratch(buf, short_scratch)),
                          describe(DctError::invalid_scratch_size(len, len - 1)));
                EXPECT_EQ(buf, std::vector<T>(2 * n, T(2)));
                std::vector<T> empty;
                // The scratch is checked even for an empty buffer: zero blocks do not skip it.
                EXPECT_EQ(describe(exec->execute_with_scratch(empty, short_scratch)),
                          describe(DctError::invalid_scratch_size(len, len - 1)));
                EXPECT_EQ(describe(exec->execute_with_scratch(empty, scratch)), "success");
            }
            std::vector<T> in(2 * n, T(1));
            std::vector<T> out(3 * n, T(9));
            // 2n and 3n are both whole blocks but differ, so the mismatch error names both lengths
            // and the output stays 9.
            EXPECT_EQ(describe(exec->execute_out_of_place_with_scratch(in, out, scratch)),
                      describe(DctError::out_of_place_size_doesnt_match(2 * n, 3 * n)));
            EXPECT_EQ(out, std::vector<T>(3 * n, T(9)));
        }
    }
}

// DCT-V, DCT-VI, DCT-VII and DST-VIII of length 1 halve every value without
// the FFT and ignore the scratch; the others run their FFT and check it.
TYPED_TEST(FftKinds, LengthOneBehaviour) {
    using T = TypeParam;
    for (const auto& kind : all_kinds<T>()) {
        if (kind.min_length > 1) continue;
        SCOPED_TRACE(kind.name);
        auto exec = build(kind, 1);
        ASSERT_TRUE(exec);
        if (kind.halves_single) {
            const std::string name = kind.name;
            // DCT-V and DST-VIII still report one scratch element at length 1, while DCT-VI and
            // DCT-VII report none; all four accept an empty scratch.
            const std::uint64_t reported = (name == "DCT-V" || name == "DST-VIII") ? 1 : 0;
            EXPECT_EQ(exec->scratch_length(), reported);
            std::vector<T> buf = {T(2), T(4), T(-6)};
            EXPECT_EQ(describe(exec->execute_with_scratch(buf, {})), "success");
            EXPECT_EQ(buf, (std::vector<T>{T(1), T(2), T(-3)}));
            std::vector<T> out(3);
            EXPECT_EQ(describe(exec->execute_out_of_place_with_scratch(buf, out, {})), "success");
            // buf already holds 1, 2, -3 from the previous call, so halving it out of place gives
            // 0.5, 1, -1.5.
            EXPECT_EQ(out, (std::vector<T>{T(0.5), T(1), T(-1.5)}));
            std::vector<T> short_out(2);
            // The size-match check still applies on the shortcut path.
            EXPECT_EQ(describe(exec->execute_out_of_place_with_scratch(buf, short_out, {})),
                      describe(DctError::out_of_place_size_doesnt_match(3, 2)));
            EXPECT_EQ(describe(exec->execute(buf)), "success");
            EXPECT_EQ(buf, (std::vector<T>{T(0.5), T(1), T(-1.5)}));
        } else {
            // Kinds without the shortcut run the FFT at length 1, need scratch, and reject one
            // element less.
            const std::uint64_t len = exec->scratch_length();
            ASSERT_GT(len, 0u);
            std::vector<T> buf = {T(2)};
            std::vector<T> scratch(len - 1);
            EXPECT_EQ(describe(exec->execute_with_scratch(buf, scratch)),
                      describe(DctError::invalid_scratch_size(len, len - 1)));
        }
    }
}

// Values with known closed forms at the smallest lengths through the FFT.
TYPED_TEST(FftKinds, SmallLengthClosedForms) {
    using T = TypeParam;
    using namespace kelto;
    // The comparison below allows eight times this bound per output.
    const T tol = std::is_same_v<T, float> ? T(2e-6) : T(1e-14);
    struct Case {
        PlanResult<T> (*make)(std::uint64_t);
        std::vector<T> x;
        std::vector<double> y;
    };
    const double r3 = std::sqrt(3.0);
    const std::vector<Case> cases = {
        {&make_dct1_fft<T>, {T(3), T(5)}, {8, -2}},
        {&make_dct1_fft<T>, {1, 1, 1, 1, 1, 1, 1, 1, 1, 1}, {18, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {&make_dst1_fft<T>, {T(-2.5)}, {-2.5}},
        {&make_dst1_fft<T>, {1, 1, 1, 1, 1}, {2 + r3, 0, 1, 0, 2 - r3}},
        {&make_dct5_fft<T>, {1, 2}, {2.5, -0.5}},
        {&make_dst5_fft<T>, {2}, {r3}},
        {&make_dct6_fft<T>, {1, 2}, {2, -0.5}},
        {&make_dst6_fft<T>, {2}, {r3}},
        {&make_dct7_fft<T>, {1, 2, 3, 4, 5}, {std::nan(""), -6.5, std::nan(""), std::nan(""), 2.5}},
        {&make_dst7_fft<T>, {2}, {r3}},
        {&make_dct8_fft<T>, {2}, {r3}},
        {&make_dst8_fft<T>, {1, 1}, {1, 0.5}},
        {&make_dst8_fft<T>, {3, -4}, {-0.5, 5}},
        {&make_dst8_fft<T>, {0, 1, 0, 0, 0}, {0.5, 1, 0.5, -0.5, -1}},
    };
    for (const auto& c : cases) {
        // The plan's length is the number of input values, so each case is a single block.
        auto exec = c.make(c.x.size());
        ASSERT_TRUE(exec);
        auto data = c.x;
        ASSERT_EQ(describe((*exec)->execute(data)), "success");
        for (std::size_t k = 0; k < c.y.size(); ++k) {
            if (std::isnan(c.y[k])) continue;
            EXPECT_NEAR(data[k], T(c.y[k]), tol * 8) << "length " << c.x.size() << " output " << k;
        }
    }
}

// Twice DCT-I is 2(N-1) times the identity; twice DST-I is (N+1)/2 times it.
TYPED_TEST(FftKinds, DctIAndDstIAreTheirOwnInversesUpToScale) {
    using T = TypeParam;
    // For n = 10 two DCT-I passes give 18x and two DST-I passes give 5.5x.
    for (std::uint64_t n : {2, 10, 33, 256}) {
        auto dct = kelto::make_dct1_fft<T>(n);
        auto dst = kelto::make_dst1_fft<T>(n);
        ASSERT_TRUE(dct && dst);
        const auto x = kelto::test::random_signal<T>(n, 5);
        auto a = x, b = x;
        ASSERT_TRUE((*dct)->execute(a) && (*dct)->execute(a));
        ASSERT_TRUE((*dst)->execute(b) && (*dst)->execute(b));
        // Values grow roughly with n, so the per-length tolerance is scaled by n.
        const double tol = kelto::test::tolerance<T>(n) * n;
        for (std::uint64_t i = 0; i < n; ++i) {
            EXPECT_NEAR(a[i], x[i] * T(2 * (n - 1)), tol);
            EXPECT_NEAR(b[i], x[i] * T(n + 1) / T(2), tol);
        }
    }
}

// Lengths whose FFT length or scratch does not fit in 64 bits are refused
// at construction instead of giving a plan of a wrapped small size.
TYPED_TEST(FftKinds, OverflowingLengthsGiveSizeOverflow) {
    using T = TypeParam;
    using namespace kelto;
    constexpr std::uint64_t kMax = std::numeric_limits<std::uint64_t>::max();
    struct Case {
        const char* what;
        PlanResult<T> (*make)(std::uint64_t);
        std::uint64_t n;
    };
    // Each case must be refused as SizeOverflow, not built from a wrapped small length.
    const std::vector<Case> cases = {
        {"dct1 2^63", &make_dct1_fft<T>, std::uint64_t{1} << 63},          // 2N - 2 overflows
        {"dct1 2^62 + 2", &make_dct1_fft<T>, (std::uint64_t{1} << 62) + 2},  // scratch overflows
        {"dst1 max", &make_dst1_fft<T>, kMax},
        {"dst1 2^63 - 1", &make_dst1_fft<T>, (std::uint64_t{1} << 63) - 1},  // 2N + 2 wraps to 0
        {"dst1 2^62", &make_dst1_fft<T>, std::uint64_t{1} << 62},            // scratch overflows
        {"dct5 2^62 + 1", &make_dct5_fft<T>, (std::uint64_t{1} << 62) + 1},
        {"dst5 max", &make_dst5_fft<T>, kMax},
        {"dct6 2^62", &make_dct6_fft<T>, std::uint64_t{1} << 62},
        {"dst6 2^63", &make_dst6_fft<T>, std::uint64_t{1} << 63},
        {"dct7 2^62", &make_dct7_fft<T>, std::uint64_t{1} << 62},
        {"dst7 2^62", &make_dst7_fft<T>, std::uint64_t{1} << 62},
        {"dct8 2^61", &make_dct8_fft<T>, std::uint64_t{1} << 61},
        {"dct8 2^60", &make_dct8_fft<T>, std::uint64_t{1} << 60},  // FFT length fits, scratch does not
        {"dst8 2^61", &make_dst8_fft<T>, std::uint64_t{1} << 61},
        {"dst8 max", &make_dst8_fft<T>, kMax},
    };
    for (const auto& c : cases) {
        auto r = c.make(c.n);
        ASSERT_FALSE(r) << c.what;
        EXPECT_EQ(r.error().kind, DctErrorKind::SizeOverflow) << c.what << ": " << describe(r.error());
    }
    // Representable but beyond what the engine plans: its refusal is passed on.
    auto big = make_dst7_fft<T>(std::uint64_t{1} << 40);
    ASSERT_FALSE(big);
    EXPECT_EQ(big.error().kind, DctErrorKind::CantCreateUnderlyingFft);
}

// DST-I accepts length 0: an executor that holds no transforms.
TYPED_TEST(FftKinds, ZeroLengthDstI) {
    using T = TypeParam;
    auto r = kelto::make_dst1_fft<T>(0);
    ASSERT_TRUE(r);
    const auto& exec = **r;
    EXPECT_EQ(exec.length(), 0u);
    const std::uint64_t len = exec.scratch_length();
    // Even with no transforms, length 0 reports at least six scratch elements, and one less is
    // rejected.
    EXPECT_GE(len, 6u);
    std::vector<T> empty, empty_out;
    EXPECT_EQ(describe(exec.execute(empty)), "success");
    EXPECT_EQ(describe(exec.execute_out_of_place(empty, empty_out)), "success");
    std::vector<T> scratch(len);
    EXPECT_EQ(describe(exec.execute_with_scratch(empty, std::span<T>(scratch.data(), len - 1))),
              describe(DctError::invalid_scratch_size(len, len - 1)));
    std::vector<T> one = {T(1)};
    // No non-empty length is a multiple of 0, so a single value fails the multiplier check on
    // every entry point.
    EXPECT_EQ(describe(exec.execute(one)), describe(DctError::invalid_size_multiplier(1, 0)));
    EXPECT_EQ(describe(exec.execute_with_scratch(one, scratch)), describe(DctError::invalid_size_multiplier(1, 0)));
    // Empty input with a one-element output fails on the output's multiplier, and none of these
    // calls changed one.
    EXPECT_EQ(describe(exec.execute_out_of_place(empty, one)), describe(DctError::invalid_size_multiplier(1, 0)));
    EXPECT_EQ(one, std::vector<T>{T(1)});
}

// Lengths the algorithms are not defined for are a caller's fault.
TYPED_TEST(FftKinds, UnservableLengthsPanic) {
    using T = TypeParam;
    using namespace kelto;
    // DCT-I panics at 0 and 1, and every kind but DST-I panics at 0; a Panic is thrown rather than
    // returned as a DctError.
    EXPECT_THROW((void)make_dct1_fft<T>(0), Panic);
    EXPECT_THROW((void)make_dct1_fft<T>(1), Panic);
    for (const auto& kind : all_kinds<T>()) {
        if (std::string(kind.name) == "DST-I") continue;
        EXPECT_THROW((void)kind.make(0), Panic) << kind.name;
    }
}

// A real FFT that fails on one chosen call and runs the engine otherwise.
template <class T>
class FailingFft final : public kelto::RealToComplexFft<T> {
public:
    // Forwards to an engine real FFT and fails only on the call whose zero-based index equals
    // fail_on.
    FailingFft(kelto::RealToComplexFftHandle<T> inner, int fail_on, DctError error)
        : inner_(std::move(inner)), fail_on_(fail_on), error_(std::move(error)) {}
    Status execute_with_scratch(std::span<const T> in, std::span<kelto::Complex<T>> out,
                                std::span<kelto::Complex<T>> scratch) const override {
        // The post-increment compares the old count, so fail_on = 1 fails the second call; later
        // calls reach the inner FFT again.
        if (calls_++ == fail_on_) return std::unexpected(error_);
        return inner_->execute_with_scratch(in, out, scratch);
    }
    std::uint64_t length() const override { return inner_->length(); }
    // Reporting three more than the inner FFT shows that the executor sizes its scratch from the
    // FFT it was given.
    std::uint64_t scratch_length() const override { return inner_->scratch_length() + 3; }

private:
    kelto::RealToComplexFftHandle<T> inner_;
    int fail_on_;
    DctError error_;
    // Mutable and atomic because the counter changes inside a const method.
    mutable std::atomic<int> calls_{0};
};

// A failure on the second of three blocks: the first is done, the rest left
// as they were; the engine's text comes back as an FFT error.
TYPED_TEST(FftKinds, FftFailureStopsAtTheFailingBlock) {
    using T = TypeParam;
    // DCT-I of length 12 needs a real FFT of 2 * 12 - 2 = 22.
    const std::uint64_t n = 12;
    struct Case {
        DctError raised;
        DctError returned;
    };
    const std::vector<Case> cases = {
        {DctError::fft_error("engine stopped"), DctError::fft_error("engine stopped")},
        {DctError::cant_create_underlying_fft("engine stopped"), DctError::fft_error("engine stopped")},
    };
    for (const auto& c : cases) {
        auto real = kelto::make_real_fft<T>(2 * n - 2);
        ASSERT_TRUE(real);
        auto failing = std::make_shared<const FailingFft<T>>(*real, 1, c.raised);
        auto exec = kelto::Dct1Fft<T>::create_with_fft(n, failing);
        ASSERT_TRUE(exec);
        // With n = 12 and an inner scratch s, the executor must report 48 + 2(s + 3) - 2 = 2s +
        // 52.
        EXPECT_EQ((*exec)->scratch_length(), 4 * n + 2 * ((*real)->scratch_length() + 3) - 2);

        const auto input = kelto::test::random_signal<T>(3 * n, 2);
        auto buf = input;
        EXPECT_EQ(describe((*exec)->execute(buf)), describe(c.returned));
        auto first = std::vector<T>(input.begin(), input.begin() + n);
        const auto want = kelto::test::ref_dct1(first);
        EXPECT_LE(kelto::test::max_rel_error(std::vector<T>(buf.begin(), buf.begin() + n), want),
                  kelto::test::tolerance<T>(n));
        // Blocks two and three are bit-identical to the input: the failing block was not written
        // and the third never ran.
        EXPECT_TRUE(same_bits(std::vector<T>(buf.begin() + n, buf.end()),
                              std::vector<T>(input.begin() + n, input.end())));
    }
}

}  // namespace
