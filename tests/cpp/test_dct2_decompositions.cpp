// The split-radix and mixed-radix 2, 6, 9, 11 and 13 DCT-II decompositions:
// values against the direct sum (over FFT-based inner executors and nested
// inside each other; radix 2 and 6 also over a DCT-IV of their half or sixth), the buffer contract, inner-error propagation and the
// constructors' checks.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "identity.h"
#include "panic.h"
#include "planner.h"
#include "reference.h"
#include "type2/dct_fft.h"
#include "type2/mixed_radix11.h"
#include "type2/mixed_radix13.h"
#include "type2/mixed_radix2.h"
#include "type2/mixed_radix3q.h"
#include "type2/mixed_radix6.h"
#include "type2/mixed_radix9.h"
#include "type2/split_radix.h"
#include "type4/radix3.h"

namespace kelto {
namespace {

template <class T>
class Dct2DecompositionTest : public ::testing::Test {};
using Precisions = ::testing::Types<float, double>;
TYPED_TEST_SUITE(Dct2DecompositionTest, Precisions);

const DctError kInjected = DctError::fft_error("injected inner failure");

template <class T>
ExecutorHandle<T> unwrap(PlanResult<T> p) {
    if (!p) {
        ADD_FAILURE() << dct_error_debug(p.error());
        return nullptr;
    }
    return *p;
}

template <class T>
ExecutorHandle<T> fft(std::uint64_t n) {
    return unwrap(make_dct2_fft<T>(n));
}

// The DCT-IV that the radix-2 and radix-6 steps take for their odd outputs.
template <class T>
ExecutorHandle<T> dct4(std::uint64_t n) {
    return unwrap(plan_dct4<T>(n));
}

template <class T>
ExecutorHandle<T> ident() {
    return std::make_shared<const Identity<T>>();
}

// Forwards to a real DCT-II but asks for `extra` more scratch than it, fails
// with kInjected on call number `fail_on` (1-based; 0 = never), and counts calls.
// A composite that hands it less than its scratch_length gets InvalidScratchSize.
template <class T>
class FakeInner final : public DctExecutor<T> {
public:
    FakeInner(ExecutorHandle<T> real, std::uint64_t extra, int fail_on = 0)
        : real_(std::move(real)), extra_(extra), fail_on_(fail_on) {}

    Status execute_with_scratch(std::span<T> buffer, std::span<T> scratch) const override {
        if (++calls == fail_on_) return std::unexpected(kInjected);
        if (scratch.size() < scratch_length())
            return std::unexpected(DctError::invalid_scratch_size(scratch_length(), scratch.size()));
        return real_->execute_with_scratch(buffer, scratch.first(real_->scratch_length()));
    }
    Status execute_out_of_place_with_scratch(std::span<const T>, std::span<T>, std::span<T>) const override {
        return std::unexpected(kInjected);  // composites run their inner executors in place
    }
    std::uint64_t length() const override { return real_->length(); }
    std::uint64_t scratch_length() const override { return real_->scratch_length() + extra_; }

    mutable std::atomic<int> calls{0};

private:
    ExecutorHandle<T> real_;
    std::uint64_t extra_;
    int fail_on_;
};

// Any length, never runs: for lengths too large to build for real, and for
// checking that an inner executor is not called.
template <class T>
class StubInner final : public DctExecutor<T> {
public:
    StubInner(std::uint64_t n, std::uint64_t scratch) : n_(n), scratch_(scratch) {}
    Status execute_with_scratch(std::span<T>, std::span<T>) const override { return std::unexpected(kInjected); }
    Status execute_out_of_place_with_scratch(std::span<const T>, std::span<T>, std::span<T>) const override {
        return std::unexpected(kInjected);
    }
    std::uint64_t length() const override { return n_; }
    std::uint64_t scratch_length() const override { return scratch_; }

private:
    std::uint64_t n_;
    std::uint64_t scratch_;
};

template <class T>
ExecutorHandle<T> stub(std::uint64_t n, std::uint64_t scratch = 0) {
    return std::make_shared<const StubInner<T>>(n, scratch);
}

template <class T>
struct Case {
    std::string name;
    std::uint64_t n;
    std::function<PlanResult<T>()> build;
};

// Every decomposition at the lengths that exercise its loop boundaries (inner
// length 1 and 2, odd and even inner lengths), at the lengths its behaviour is
// documented for, and nested inside the others.
template <class T>
std::vector<Case<T>> all_cases() {
    std::vector<Case<T>> c;
    auto split = [](std::uint64_t n, std::function<ExecutorHandle<T>()> h, std::function<ExecutorHandle<T>()> q) {
        return [=] { return make_dct2_split_radix<T>(n, h(), q()); };
    };
    auto mr = [](PlanResult<T> (*make)(std::uint64_t, ExecutorHandle<T>), std::uint64_t n,
                 std::function<ExecutorHandle<T>()> inner) { return [=] { return make(n, inner()); }; };
    // Radix 2 and 6 over a DCT-II and the DCT-IV of the same inner length.
    auto radix2 = [](std::uint64_t n, std::function<ExecutorHandle<T>()> inner) {
        return [=] { return make_dct2_mixed_radix2<T>(n, inner(), dct4<T>(n / 2)); };
    };
    auto radix6 = [](std::uint64_t n, std::function<ExecutorHandle<T>()> inner) {
        return [=] { return make_dct2_mixed_radix6<T>(n, inner(), dct4<T>(n / 6)); };
    };
    auto f = [](std::uint64_t n) { return std::function<ExecutorHandle<T>()>([n] { return fft<T>(n); }); };
    auto id = std::function<ExecutorHandle<T>()>(ident<T>);
    auto built = [](std::function<PlanResult<T>()> b) {
        return std::function<ExecutorHandle<T>()>([b] { return unwrap(b()); });
    };

    c.push_back({"split4", 4, split(4, f(2), id)});
    c.push_back({"split8", 8, split(8, f(4), f(2))});
    c.push_back({"split16", 16, split(16, f(8), f(4))});
    c.push_back({"split32", 32, split(32, f(16), f(8))});
    c.push_back({"split12", 12, split(12, f(6), f(3))});
    c.push_back({"split20", 20, split(20, f(10), f(5))});
    c.push_back({"split68", 68, split(68, f(34), f(17))});
    c.push_back({"split1024", 1024, split(1024, f(512), f(256))});
    c.push_back({"split1024/split512", 1024,
                 split(1024, built(split(512, f(256), f(128))), built(split(256, f(128), f(64))))});

    c.push_back({"mr2_2", 2, radix2(2, id)});
    c.push_back({"mr2_4", 4, radix2(4, f(2))});
    c.push_back({"mr2_6", 6, radix2(6, f(3))});
    c.push_back({"mr2_2002", 2002, radix2(2002, f(1001))});
    c.push_back({"mr2_24/mr6", 24, radix2(24, built(radix6(12, f(2))))});

    c.push_back({"mr6_6", 6, radix6(6, id)});
    for (std::uint64_t n : {12u, 18u, 30u, 36u, 42u})
        c.push_back({"mr6_" + std::to_string(n), n, radix6(n, f(n / 6))});
    c.push_back({"mr6_54/mr9", 54, radix6(54, built(mr(make_dct2_mixed_radix9<T>, 9, id)))});
    c.push_back({"mr6_72/mr2/mr6", 72,
                 radix6(72, built(radix2(12, built(radix6(6, id)))))});

    c.push_back({"mr9_9", 9, mr(make_dct2_mixed_radix9<T>, 9, id)});
    for (std::uint64_t n : {18u, 27u, 45u, 63u, 99u, 171u})
        c.push_back({"mr9_" + std::to_string(n), n, mr(make_dct2_mixed_radix9<T>, n, f(n / 9))});
    c.push_back({"mr9_117/mr13", 117, mr(make_dct2_mixed_radix9<T>, 117, built(mr(make_dct2_mixed_radix13<T>, 13, id)))});
    c.push_back({"mr9_144/split", 144, mr(make_dct2_mixed_radix9<T>, 144, built(split(16, f(8), f(4))))});

    c.push_back({"mr11_11", 11, mr(make_dct2_mixed_radix11<T>, 11, id)});
    for (std::uint64_t n : {22u, 33u, 55u, 121u})
        c.push_back({"mr11_" + std::to_string(n), n, mr(make_dct2_mixed_radix11<T>, n, f(n / 11))});
    c.push_back({"mr11_143/mr13", 143,
                 mr(make_dct2_mixed_radix11<T>, 143, built(mr(make_dct2_mixed_radix13<T>, 13, id)))});
    c.push_back({"mr11_198/mr9/mr2", 198,
                 mr(make_dct2_mixed_radix11<T>, 198,
                    built(mr(make_dct2_mixed_radix9<T>, 18, built(radix2(2, id)))))});

    c.push_back({"mr13_13", 13, mr(make_dct2_mixed_radix13<T>, 13, id)});
    for (std::uint64_t n : {26u, 39u, 52u, 65u})
        c.push_back({"mr13_" + std::to_string(n), n, mr(make_dct2_mixed_radix13<T>, n, f(n / 13))});
    c.push_back({"mr13_169/mr13", 169,
                 mr(make_dct2_mixed_radix13<T>, 169, built(mr(make_dct2_mixed_radix13<T>, 13, id)))});
    c.push_back({"mr13_286/mr11/mr2", 286,
                 mr(make_dct2_mixed_radix13<T>, 286,
                    built(mr(make_dct2_mixed_radix11<T>, 22, built(radix2(2, id)))))});
    return c;
}

TYPED_TEST(Dct2DecompositionTest, MatchesDirectSum) {
    using T = TypeParam;
    for (const auto& c : all_cases<T>()) {
        SCOPED_TRACE(c.name);
        auto ex = unwrap(c.build());
        ASSERT_TRUE(ex);
        EXPECT_EQ(ex->length(), c.n);
        auto x = test::random_signal<T>(c.n, 5);
        const auto want = test::ref_dct2(x);
        ASSERT_TRUE(ex->execute(x));
        EXPECT_LE(test::max_rel_error(x, want), test::tolerance<T>(c.n));
    }
}

// A batch gives, bit for bit, k single calls; in place gives, bit for bit, out
// of place; out of place never writes its input; an empty buffer is a no-op.
TYPED_TEST(Dct2DecompositionTest, BatchesAndPlacementAgreeBitForBit) {
    using T = TypeParam;
    for (const auto& c : all_cases<T>()) {
        SCOPED_TRACE(c.name);
        auto ex = unwrap(c.build());
        ASSERT_TRUE(ex);
        const std::size_t n = c.n;
        const auto input = test::random_signal<T>(3 * n, 9);

        std::vector<T> singles = input;
        std::vector<T> scratch(ex->scratch_length(), T(7));  // contents must not matter
        for (std::size_t b = 0; b < 3; ++b)
            ASSERT_TRUE(ex->execute_with_scratch(std::span<T>(singles).subspan(b * n, n), scratch));

        std::vector<T> batch = input;
        ASSERT_TRUE(ex->execute(batch));
        EXPECT_EQ(batch, singles);

        const std::vector<T> source = input;
        std::vector<T> out(3 * n, T(-1));
        ASSERT_TRUE(ex->execute_out_of_place(source, out));
        EXPECT_EQ(out, singles);
        EXPECT_EQ(source, input);

        std::vector<T> empty;
        EXPECT_TRUE(ex->execute(empty));
        EXPECT_TRUE(ex->execute_out_of_place(std::span<const T>(empty), std::span<T>(empty)));
    }
}

// scratch_length is N plus what the inner executors ask for, the inner executors
// get all of that, and a scratch longer than needed is accepted.
TYPED_TEST(Dct2DecompositionTest, ScratchLengthIsLengthPlusInnerScratch) {
    using T = TypeParam;
    auto inner = [](std::uint64_t n, std::uint64_t extra) {
        return std::make_shared<const FakeInner<T>>(n == 1 ? ident<T>() : fft<T>(n), extra);
    };
    auto inner4 = [](std::uint64_t n, std::uint64_t extra) { return std::make_shared<const FakeInner<T>>(dct4<T>(n), extra); };
    struct Row {
        const char* name;
        std::uint64_t n;
        std::function<PlanResult<T>()> build;
        std::uint64_t expected_scratch;
    };
    auto s8 = inner(8, 3), s4 = inner(4, 11);
    auto i6 = inner(6, 5), i2 = inner(2, 9), i3 = inner(3, 4), i5 = inner(5, 2), i4 = inner(4, 6);
    auto j6 = inner4(6, 8), j2 = inner4(2, 1);
    // Radix 6 is the radix-2 step over the radix-3 steps of both kinds.
    const std::uint64_t radix3_scratch =
        std::max(unwrap(make_dct2_mixed_radix3<T>(6, i2))->scratch_length(),
                 unwrap(make_dct4_radix3<T>(6, j2))->scratch_length());
    const std::vector<Row> rows = {
        {"split", 16, [&] { return make_dct2_split_radix<T>(16, s8, s4); },
         16 + std::max(s8->scratch_length(), s4->scratch_length())},
        // Radix 2 and 6: the two folded halves, then the larger inner scratch.
        {"mr2", 12, [&] { return make_dct2_mixed_radix2<T>(12, i6, j6); },
         12 + std::max(i6->scratch_length(), j6->scratch_length())},
        {"mr6", 12, [&] { return make_dct2_mixed_radix6<T>(12, i2, j2); }, 12 + radix3_scratch},
        {"mr9", 27, [&] { return make_dct2_mixed_radix9<T>(27, i3); }, 27 + i3->scratch_length()},
        {"mr11", 55, [&] { return make_dct2_mixed_radix11<T>(55, i5); }, 55 + i5->scratch_length()},
        {"mr13", 52, [&] { return make_dct2_mixed_radix13<T>(52, i4); }, 52 + i4->scratch_length()},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        auto ex = unwrap(r.build());
        ASSERT_TRUE(ex);
        EXPECT_EQ(ex->scratch_length(), r.expected_scratch);
        auto x = test::random_signal<T>(2 * r.n, 2);
        auto want = test::ref_dct2(std::vector<T>(x.begin(), x.begin() + r.n));
        std::vector<T> scratch(r.expected_scratch + 5);
        ASSERT_TRUE(ex->execute_with_scratch(x, scratch));
        EXPECT_LE(test::max_rel_error(std::vector<T>(x.begin(), x.begin() + r.n), want), test::tolerance<T>(r.n));
    }
}

// The fixed order of the argument checks and their payloads; a failed check
// leaves every buffer untouched.
TYPED_TEST(Dct2DecompositionTest, ChecksComeInOrderWithTheirPayloads) {
    using T = TypeParam;
    for (const auto& c : all_cases<T>()) {
        SCOPED_TRACE(c.name);
        auto ex = unwrap(c.build());
        ASSERT_TRUE(ex);
        const std::size_t n = c.n;
        const std::size_t s = ex->scratch_length();
        ASSERT_EQ(s >= n, true);
        std::vector<T> short_scratch(s - 1);

        auto odd = test::random_signal<T>(2 * n + 1, 4);
        const auto odd_before = odd;
        EXPECT_EQ(ex->execute_with_scratch(odd, short_scratch).error(), DctError::invalid_size_multiplier(2 * n + 1, n));
        EXPECT_EQ(odd, odd_before);

        auto two = test::random_signal<T>(2 * n, 4);
        const auto two_before = two;
        EXPECT_EQ(ex->execute_with_scratch(two, short_scratch).error(), DctError::invalid_scratch_size(s, s - 1));
        EXPECT_EQ(two, two_before);

        std::vector<T> out1(n + 1), out2(2 * n + 1), out_n(n), out_2n(2 * n, T(3));
        EXPECT_EQ(ex->execute_out_of_place_with_scratch(std::span<const T>(odd), out1, short_scratch).error(),
                  DctError::invalid_size_multiplier(2 * n + 1, n));
        EXPECT_EQ(ex->execute_out_of_place_with_scratch(std::span<const T>(two), out2, short_scratch).error(),
                  DctError::invalid_size_multiplier(2 * n + 1, n));
        EXPECT_EQ(ex->execute_out_of_place_with_scratch(std::span<const T>(two), out_n, short_scratch).error(),
                  DctError::out_of_place_size_doesnt_match(2 * n, n));
        EXPECT_EQ(ex->execute_out_of_place_with_scratch(std::span<const T>(two), out_2n, short_scratch).error(),
                  DctError::invalid_scratch_size(s, s - 1));
        EXPECT_EQ(out_2n, std::vector<T>(2 * n, T(3)));
    }
}

// An inner failure is returned unchanged: earlier blocks hold their results,
// the failing block and the later ones keep their input.
TYPED_TEST(Dct2DecompositionTest, InnerErrorsPassUpUnchanged) {
    using T = TypeParam;
    struct Row {
        const char* name;
        std::uint64_t n;
        // Builds the executor with one fake failing on inner call `fail_on`.
        std::function<PlanResult<T>(int)> build;
        int calls_per_block;
    };
    auto fake = [](std::uint64_t n, int fail_on) {
        return std::make_shared<const FakeInner<T>>(n == 1 ? ident<T>() : fft<T>(n), 0, fail_on);
    };
    auto fake4 = [](std::uint64_t n, int fail_on) {
        return std::make_shared<const FakeInner<T>>(dct4<T>(n), 0, fail_on);
    };
    const std::vector<Row> rows = {
        {"split/half", 16, [&](int k) { return make_dct2_split_radix<T>(16, fake(8, k), fft<T>(4)); }, 1},
        {"split/quarter", 16, [&](int k) { return make_dct2_split_radix<T>(16, fft<T>(8), fake(4, k)); }, 1},
        {"mr2/even", 10, [&](int k) { return make_dct2_mixed_radix2<T>(10, fake(5, k), dct4<T>(5)); }, 1},
        {"mr2/odd", 10, [&](int k) { return make_dct2_mixed_radix2<T>(10, fft<T>(5), fake4(5, k)); }, 1},
        {"mr6/even", 18, [&](int k) { return make_dct2_mixed_radix6<T>(18, fake(3, k), dct4<T>(3)); }, 1},
        {"mr6/odd", 18, [&](int k) { return make_dct2_mixed_radix6<T>(18, fft<T>(3), fake4(3, k)); }, 1},
        {"mr9", 9, [&](int k) { return make_dct2_mixed_radix9<T>(9, fake(1, k)); }, 1},
        {"mr9", 36, [&](int k) { return make_dct2_mixed_radix9<T>(36, fake(4, k)); }, 1},
        {"mr11", 11, [&](int k) { return make_dct2_mixed_radix11<T>(11, fake(1, k)); }, 1},
        {"mr11", 33, [&](int k) { return make_dct2_mixed_radix11<T>(33, fake(3, k)); }, 1},
        {"mr13", 13, [&](int k) { return make_dct2_mixed_radix13<T>(13, fake(1, k)); }, 1},
        {"mr13", 26, [&](int k) { return make_dct2_mixed_radix13<T>(26, fake(2, k)); }, 1},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(std::string(r.name) + " " + std::to_string(r.n));
        const std::size_t n = r.n;
        auto good = unwrap(r.build(0));
        ASSERT_TRUE(good);
        const auto input = test::random_signal<T>(3 * n, 6);
        std::vector<T> expected = input;
        ASSERT_TRUE(good->execute(expected));

        auto failing = unwrap(r.build(2));  // fails in the second block
        ASSERT_TRUE(failing);
        std::vector<T> in_place = input;
        EXPECT_EQ(failing->execute(in_place).error(), kInjected);
        EXPECT_TRUE(std::equal(in_place.begin(), in_place.begin() + n, expected.begin()));
        EXPECT_TRUE(std::equal(in_place.begin() + n, in_place.end(), input.begin() + n));

        auto failing_oop = unwrap(r.build(1));  // fails in the first block
        ASSERT_TRUE(failing_oop);
        std::vector<T> out(3 * n, T(5));
        EXPECT_EQ(failing_oop->execute_out_of_place(std::span<const T>(input), out).error(), kInjected);
        EXPECT_EQ(out, std::vector<T>(3 * n, T(5)));
    }
}

// With an inner length of 1 the radix-2 step skips its DCT-II call (a DCT-II
// of length 1 is the identity) but not its DCT-IV call; radix 6 (through its
// DCT-IV), 9, 11 and 13 make their inner calls.
TYPED_TEST(Dct2DecompositionTest, InnerCallOfLengthOneIsSkippedOnlyByTheRadix2DctII) {
    using T = TypeParam;
    auto check = [](PlanResult<T> p, bool called) {
        auto ex = unwrap(std::move(p));
        ASSERT_TRUE(ex);
        auto x = test::random_signal<T>(ex->length(), 8);
        const auto want = test::ref_dct2(x);
        auto r = ex->execute(x);
        if (called) {
            EXPECT_EQ(r.error(), kInjected);
        } else {
            ASSERT_TRUE(r);
            EXPECT_LE(test::max_rel_error(x, want), test::tolerance<T>(x.size()));
        }
    };
    check(make_dct2_mixed_radix2<T>(2, stub<T>(1), dct4<T>(1)), false);
    check(make_dct2_mixed_radix2<T>(2, ident<T>(), stub<T>(1)), true);
    check(make_dct2_mixed_radix6<T>(6, ident<T>(), stub<T>(1)), true);
    check(make_dct2_mixed_radix9<T>(9, stub<T>(1)), true);
    check(make_dct2_mixed_radix11<T>(11, stub<T>(1)), true);
    check(make_dct2_mixed_radix13<T>(13, stub<T>(1)), true);
}

// The two smallest cases pinned by hand: y = (x0 + x1, (x0 - x1) cos(pi/4)) for
// radix 2 over the identity and the DCT-IV of length 1, and y[3] = -B[0] for the length-4 split radix.
TYPED_TEST(Dct2DecompositionTest, SmallestLengthsGiveTheDirectSum) {
    using T = TypeParam;
    auto mr2 = unwrap(make_dct2_mixed_radix2<T>(2, ident<T>(), dct4<T>(1)));
    std::vector<T> x = {T(3), T(1)};
    ASSERT_TRUE(mr2->execute(x));
    EXPECT_EQ(x[0], T(4));
    EXPECT_NEAR(x[1], T(2) * T(0.7071067811865476), 2 * std::numeric_limits<T>::epsilon());

    auto split = unwrap(make_dct2_split_radix<T>(4, fft<T>(2), ident<T>()));
    EXPECT_EQ(split->scratch_length(), 4 + fft<T>(2)->scratch_length());
    std::vector<T> y = {T(1), T(0), T(0), T(0)};  // DCT-II of an impulse: cos(pi k / 8)
    ASSERT_TRUE(split->execute(y));
    for (int k = 0; k < 4; ++k)
        EXPECT_NEAR(y[k], static_cast<T>(test::cos_frac(k, 8)), 4 * std::numeric_limits<T>::epsilon()) << k;
}

template <class F>
void expect_panic(F&& f, const std::string& text) {
    try {
        f();
        ADD_FAILURE() << "no panic, expected: " << text;
    } catch (const Panic& p) {
        EXPECT_NE(std::string(p.what()).find(text), std::string::npos) << p.what();
    }
}

// Lengths a decomposition cannot serve stop construction with a panic.
TYPED_TEST(Dct2DecompositionTest, ConstructorsRejectLengthsTheyCannotServe) {
    using T = TypeParam;
    const std::string quarter = "Invalid DCT was received, quarter size is not multiple of half";
    const std::string half = "Invalid DCT was received, half size is not multiple of full size";
    const std::string sixth = "Invalid DCT was received, third size is not multiple of full size";
    expect_panic([] { (void)make_dct2_split_radix<T>(16, stub<T>(8), stub<T>(2)); }, quarter);
    expect_panic([] { (void)make_dct2_split_radix<T>(32, stub<T>(8), stub<T>(4)); }, half);
    expect_panic([] { (void)make_dct2_split_radix<T>(0, stub<T>(0), stub<T>(0)); }, half);
    expect_panic([] { (void)Dct2SplitRadix<T>::create(16, stub<T>(8), stub<T>(3)); }, quarter);
    // Radix 2 and 6 check the DCT-II and the DCT-IV.
    expect_panic([] { (void)make_dct2_mixed_radix2<T>(12, stub<T>(5), stub<T>(6)); }, half);
    expect_panic([] { (void)make_dct2_mixed_radix2<T>(12, stub<T>(6), stub<T>(5)); }, half);
    expect_panic([] { (void)make_dct2_mixed_radix2<T>(0, stub<T>(0), stub<T>(0)); }, half);
    expect_panic([] { (void)make_dct2_mixed_radix6<T>(18, stub<T>(2), stub<T>(3)); }, sixth);
    expect_panic([] { (void)make_dct2_mixed_radix6<T>(18, stub<T>(3), stub<T>(2)); }, sixth);
    expect_panic([] { (void)make_dct2_mixed_radix6<T>(0, stub<T>(0), stub<T>(0)); }, sixth);
    for (std::uint64_t n : {0u, 12u, 10u})
        expect_panic([n] { (void)make_dct2_mixed_radix9<T>(n, stub<T>(1)); },
                     "Mixed radix 9 should not be called on sizes no divisible by 9");
    for (std::uint64_t n : {0u, 12u, 23u})
        expect_panic([n] { (void)make_dct2_mixed_radix11<T>(n, stub<T>(1)); },
                     "Mixed radix 11 should not be called on sizes no divisible by 11");
    for (std::uint64_t n : {0u, 14u, 12u})
        expect_panic([n] { (void)make_dct2_mixed_radix13<T>(n, stub<T>(1)); },
                     "Mixed radix 13 should not be called on sizes no divisible by 13");
    // An inner executor of the wrong length would give wrong values silently.
    expect_panic([] { (void)make_dct2_mixed_radix9<T>(27, stub<T>(1)); }, "Invalid DCT was received");
    expect_panic([] { (void)make_dct2_mixed_radix11<T>(33, stub<T>(1)); }, "Invalid DCT was received");
    expect_panic([] { (void)make_dct2_mixed_radix13<T>(39, stub<T>(1)); }, "Invalid DCT was received");
}

// Tables too large for memory give OutOfMemory with their element count (never
// a process stop), and the inner executors are released.
TYPED_TEST(Dct2DecompositionTest, HugeTablesGiveOutOfMemory) {
    using T = TypeParam;
    const std::uint64_t big = std::uint64_t{1} << 58;
    struct Row {
        const char* name;
        std::function<PlanResult<T>(ExecutorHandle<T>, ExecutorHandle<T>)> build;
        std::uint64_t inner_len, second_len;
        DctError expected;
    };
    const std::vector<Row> rows = {
        {"split", [&](auto a, auto b) { return make_dct2_split_radix<T>(4 * big, a, b); }, 2 * big, big, DctError::out_of_memory(big)},
        // Radix 6: the error of its radix-3 DCT-II step's table.
        {"mr6", [&](auto a, auto b) { return make_dct2_mixed_radix6<T>(6 * big, a, b); }, big, big,
         make_dct2_mixed_radix3<T>(3 * big, stub<T>(big)).error()},
        {"mr9", [&](auto a, auto) { return make_dct2_mixed_radix9<T>(9 * big, a); }, big, 1, DctError::out_of_memory(4 * (big - 1))},
        {"mr11", [&](auto a, auto) { return make_dct2_mixed_radix11<T>(11 * big, a); }, big, 1, DctError::out_of_memory(5 * (big - 1))},
        {"mr13", [&](auto a, auto) { return make_dct2_mixed_radix13<T>(13 * big, a); }, big, 1, DctError::out_of_memory(6 * (big - 1))},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        auto a = stub<T>(r.inner_len);
        auto b = stub<T>(r.second_len);
        std::weak_ptr<const DctExecutor<T>> wa = a, wb = b;
        auto p = r.build(std::move(a), std::move(b));
        ASSERT_FALSE(p);
        EXPECT_EQ(p.error(), r.expected);
        EXPECT_TRUE(wa.expired());
        EXPECT_TRUE(wb.expired());
    }
}

// A scratch requirement that cannot be expressed saturates instead of wrapping:
// running then fails cleanly.
TYPED_TEST(Dct2DecompositionTest, OverflowingScratchRequirementFailsCleanly) {
    using T = TypeParam;
    const std::uint64_t huge = std::numeric_limits<std::uint64_t>::max() - 2;
    for (auto ex : {unwrap(make_dct2_mixed_radix9<T>(18, stub<T>(2, huge))),
                    unwrap(make_dct2_mixed_radix2<T>(18, stub<T>(9), stub<T>(9, huge)))}) {
        ASSERT_TRUE(ex);
        EXPECT_EQ(ex->scratch_length(), std::numeric_limits<std::uint64_t>::max());
        std::vector<T> x(18, T(1));
        EXPECT_EQ(ex->execute(x).error(), DctError::out_of_memory(std::numeric_limits<std::uint64_t>::max()));
        EXPECT_EQ(x, std::vector<T>(18, T(1)));
    }
}

}  // namespace
}  // namespace kelto
