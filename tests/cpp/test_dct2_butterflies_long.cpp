// Portable DCT-II butterflies of lengths 42 to 512: the straight-line kernels
// of 42, 49, 64 and 81 and the composites 128, 256, 512 (split radix), 216
// (radix 6 with its scratch rules) and 243 (radix 3). Values against the
// long-double reference, batches and out-of-place runs bit-identical to
// single in-place blocks, the argument checks, the exact values the kernels'
// structure pins, and each composite replayed step by step around its own
// inner executors.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include "butterfly_checks.h"
#include "cpu_features.h"
#include "dct2_cache.h"
#include "error.h"
#include "executor_contract.h"
#include "inner_executors.h"
#include "planner.h"
#include "reference.h"
#include "type2/butterfly216.h"
#include "type2/butterfly243.h"
#include "type2/butterfly42.h"
#include "type2/butterfly49.h"
#include "type2/butterfly64.h"
#include "type2/butterfly81.h"
#include "type2/split_radix_butterfly.h"

namespace kelto {
namespace {

using test::random_signal;
using test::same_bits;

// Holds no state: TYPED_TEST_SUITE runs every typed test below once with TypeParam = float and
// once with TypeParam = double.
template <class T>
class Dct2ButterfliesLong : public ::testing::Test {};
using SampleTypes = ::testing::Types<float, double>;
TYPED_TEST_SUITE(Dct2ButterfliesLong, SampleTypes);

// Every butterfly of lengths 42 to 512, freshly built; the composites over
// freshly built inner butterflies and, for 32 and 36, over the cached ones.
template <class T>
ExecutorHandle<T> build(std::size_t n) {
    // Composites recurse through build, so each call makes new executors. For example, 512 builds
    // a new 256, which builds a new 128. Only the 32 and 36 inners come from the shared cells.
    switch (n) {
        case 42: return make_dct2_butterfly42<T>();
        case 49: return make_dct2_butterfly49<T>();
        case 64: return make_dct2_butterfly64<T>();
        case 81: return make_dct2_butterfly81<T>();
        // The half executor comes first and the quarter second. For 128 they are a new 64-point
        // kernel and the cached 32-point cell.
        case 128: return make_dct2_split_radix_butterfly<T, 128>(make_dct2_butterfly64<T>(), *dct2_cached<T>(32));
        case 216: return make_dct2_butterfly216<T>(*dct2_cached<T>(36));
        case 243: return make_dct2_butterfly243<T>(make_dct2_butterfly81<T>());
        case 256: return make_dct2_split_radix_butterfly<T, 256>(build<T>(128), make_dct2_butterfly64<T>());
        case 512: return make_dct2_split_radix_butterfly<T, 512>(build<T>(256), build<T>(128));
        // The only lengths that reach this case from this file are 32 and 36. Both come back as
        // the shared cell executors rather than new builds.
        default: return *dct2_cached<T>(n);  // the shorter inner lengths
    }
}

// 216 is left out because it requires at least 216 scratch elements. The tests that loop over this
// list pass a 5-element scratch and expect it to be accepted and left as it was.
constexpr std::size_t kScratchFree[] = {42, 49, 64, 81, 128, 243, 256, 512};

TYPED_TEST(Dct2ButterfliesLong, MatchReferenceBatchesAndArgumentChecks) {
    using T = TypeParam;
    // Each length gets a new executor, its own length and the long-double reference to compare
    // against.
    for (std::size_t n : kScratchFree) test::check_butterfly<T>(build<T>(n), n, test::ref_dct2<T>);
}

// The frame's checks in order, on the edge lengths a block loop gets wrong.
TYPED_TEST(Dct2ButterfliesLong, ChecksComeInOrderAndTouchNothing) {
    using T = TypeParam;
    for (std::size_t n : kScratchFree) {
        SCOPED_TRACE(n);
        const auto ex = build<T>(n);
        // None of these lengths is a multiple of n. For n = 42 they are 1, 41, 43, 83 and 85.
        // Length 0 is missing on purpose, because an empty buffer counts as zero blocks and is
        // valid.
        for (std::size_t len : {std::size_t{1}, n - 1, n + 1, 2 * n - 1, 2 * n + 1}) {
            auto buf = random_signal<T>(len, 3);
            const auto before = buf;
            // The scratch is filled with 9 as a sentinel, so any write to it by a rejected call
            // shows up as changed bits.
            std::vector<T> scratch(5, T(9));
            auto r = ex->execute_with_scratch(buf, scratch);
            ASSERT_FALSE(r);
            // The error carries the buffer length first and the block length second. For len = 43
            // and n = 42 that is (43, 42).
            EXPECT_EQ(r.error(), DctError::invalid_size_multiplier(len, n));
            EXPECT_TRUE(same_bits(buf, before));
            EXPECT_TRUE(same_bits(scratch, std::vector<T>(5, T(9))));
        }
        // The input is all ones and the output is all 5. The output must keep the bits of 5
        // whether the call fails or succeeds with nothing to do, so a failed call may not write
        // partial blocks.
        auto oop = [&](std::size_t in_len, std::size_t out_len) {
            std::vector<T> in(in_len, T(1));
            std::vector<T> out(out_len, T(5));
            auto r = ex->execute_out_of_place(in, out);
            EXPECT_TRUE(same_bits(out, std::vector<T>(out_len, T(5))));
            return r;
        };
        // The order of checks follows from these pairs. With {n+1, n+2} both lengths are bad, and
        // the error names the input. With {n, n+1} the input is valid, so the output's multiplier
        // error appears. Only when both are multiples, as in {2n, 3n}, does the length mismatch
        // appear. {0, n} shows that an empty input passes the multiplier check and then fails the
        // match.
        const std::pair<std::pair<std::size_t, std::size_t>, DctError> cases[] = {
            {{n + 1, n + 2}, DctError::invalid_size_multiplier(n + 1, n)},
            {{n, n + 1}, DctError::invalid_size_multiplier(n + 1, n)},
            {{2 * n, 3 * n}, DctError::out_of_place_size_doesnt_match(2 * n, 3 * n)},
            {{n, 2 * n}, DctError::out_of_place_size_doesnt_match(n, 2 * n)},
            {{0, n}, DctError::out_of_place_size_doesnt_match(0, n)},
        };
        for (const auto& [lens, want] : cases) {
            auto r = oop(lens.first, lens.second);
            ASSERT_FALSE(r);
            EXPECT_EQ(r.error(), want);
        }
        // Empty input and output are zero blocks each, so the call succeeds without writing
        // anything.
        EXPECT_TRUE(oop(0, 0));

        // A valid call ignores any scratch it is given.
        const auto x = random_signal<T>(2 * n, 4);
        auto plain = x;
        ASSERT_TRUE(ex->execute(plain));
        auto with = x;
        std::vector<T> scratch(5, T(9));
        ASSERT_TRUE(ex->execute_with_scratch(with, scratch));
        EXPECT_TRUE(same_bits(with, plain));
        EXPECT_TRUE(same_bits(scratch, std::vector<T>(5, T(9))));
    }
}

TEST(Dct2ButterfliesLongErrors, TextsCarryTheLengthsInOrder) {
    const auto e42 = make_dct2_butterfly42<double>();
    std::vector<double> b43(43);
    auto r = e42->execute(b43);
    ASSERT_FALSE(r);
    // The message names the buffer length first, then the block length.
    EXPECT_EQ(dct_error_message(r.error()), "Size 43 is assumed to be multiplier of 42 to execute many DFT, but it wasn't");
    std::vector<double> in42(42), out84(84);
    r = e42->execute_out_of_place(in42, out84);
    ASSERT_FALSE(r);
    // The message names the input length first and the output length second, here 42 vs 84.
    EXPECT_EQ(dct_error_message(r.error()), "Input and output sizes doesn't match 42 vs 84");

    // build<float>(216) wraps the cached 36-point cell. Its scratch requirement of 216 elements is
    // checked against the 215 given, and the message prints both counts in that order.
    const auto e216 = build<float>(216);
    std::vector<float> b216(216), s215(215);
    auto rf = e216->execute_with_scratch(b216, s215);
    ASSERT_FALSE(rf);
    EXPECT_EQ(dct_error_message(rf.error()), "Scratch is expected to be at least 216 bytes, but was 215");
}

// Structure the kernels keep exactly: constant blocks give N and exact zeros
// wherever the folding cancels; mirrored inputs cancel the odd outputs and
// anti-mirrored ones the even outputs in the kernels that fold mirrored pairs.
TYPED_TEST(Dct2ButterfliesLong, FoldingGivesExactValues) {
    using T = TypeParam;
    // All nine lengths are here, 216 included. Only y0 = N is required exactly. The other outputs
    // of a constant block need only be within tolerance, because not every kernel cancels them to
    // exact zeros.
    for (std::size_t n : {42, 49, 64, 81, 128, 216, 243, 256, 512}) {
        SCOPED_TRACE(n);
        const auto ex = build<T>(n);
        std::vector<T> ones(n, T(1));
        ASSERT_TRUE(ex->execute(ones));
        EXPECT_EQ(ones[0], T(n));
        const auto ref = test::ref_dct2(std::vector<T>(n, T(1)));
        EXPECT_LE(test::max_rel_error(ones, ref), test::tolerance<T>(n));
    }
    // Only the kernels that fold mirrored pairs are listed. For 49, 81, 216 and 243 the parity
    // zeros need not come out exact.
    for (std::size_t n : {42, 64, 128, 256, 512}) {
        SCOPED_TRACE(n);
        const auto ex = build<T>(n);
        const auto x = random_signal<T>(n, 8);
        std::vector<T> even(n), odd(n);
        for (std::size_t i = 0; i < n; ++i) {
            // even[n-1-i] is computed as x[n-1-i] + x[i]. Since IEEE addition commutes exactly,
            // the block is exactly mirror-symmetric. Likewise each odd[n-1-i] is exactly -odd[i].
            even[i] = x[i] + x[n - 1 - i];  // equal to its mirror: the sum is exact both ways
            odd[i] = x[i] - x[n - 1 - i];
        }
        ASSERT_TRUE(ex->execute(even));
        ASSERT_TRUE(ex->execute(odd));
        // cos(pi(2(N-1-i)+1)k/(2N)) = (-1)^k cos(pi(2i+1)k/(2N)), so mirrored halves cancel the
        // odd outputs. EXPECT_EQ also accepts -0 here.
        for (std::size_t k = 1; k < n; k += 2) EXPECT_EQ(even[k], T(0)) << "k=" << k;
        // Anti-mirrored halves cancel the even outputs, y0 included, by the same identity.
        for (std::size_t k = 0; k < n; k += 2) EXPECT_EQ(odd[k], T(0)) << "k=" << k;
    }
}

// An impulse in the middle column of the 49-point kernel reaches the outputs
// 1 to 6 through one length-7 transform alone, so they are its literals
// (cos(pi j/14) for j = 1..6), and 13 to 8 their negations.
TYPED_TEST(Dct2ButterfliesLong, FortyNineMiddleColumnGivesItsLiterals) {
    using T = TypeParam;
    const auto y = test::impulse_response<T>(make_dct2_butterfly49<T>(), 3);
    // The values are cos(pi j/14) for j = 1..6, so j = 1 gives about 0.9749 and j = 6 about
    // 0.2225. For float, each is rounded by the conversion to T, and the kernel must produce that
    // same rounding.
    const T want[6] = {T(0.9749279121818236), T(0.9009688679024191), T(0.7818314824680298),
                       T(0.6234898018587335), T(0.4338837391175581), T(0.2225209339563144)};
    for (int k = 1; k <= 6; ++k) {
        // Comparing the bits of one-element vectors makes a one-ulp difference or a sign-of-zero
        // difference fail, which EXPECT_EQ on values would not catch for zeros.
        EXPECT_TRUE(same_bits(std::vector<T>{y[k]}, std::vector<T>{want[k - 1]})) << "k=" << k << " got " << y[k];
        // cos(pi(14-j)/14) = -cos(pi j/14). For example, y13 must be exactly the negation of the
        // literal at y1.
        EXPECT_TRUE(same_bits(std::vector<T>{y[14 - k]}, std::vector<T>{T(-want[k - 1])})) << "k=" << 14 - k;
    }
    // Every column contributes to y0 with weight 1, so the impulse gives exactly 1.
    EXPECT_EQ(y[0], T(1));
}

// The basis vectors of the outputs that each recombination treats apart: the
// halved first outputs of the later rows, the last output, and one output of
// each sign branch.
TYPED_TEST(Dct2ButterfliesLong, BasisVectorsLandOnTheirOutput) {
    using T = TypeParam;
    // Each listed k0 hits a separately handled output of its kernel's recombination. The last
    // output N-1 is in every list.
    const std::pair<std::size_t, std::vector<std::size_t>> cases[] = {
        {42, {1, 7, 21, 41}},      {49, {5, 7, 13, 43}},        {64, {1, 5, 63}},
        {81, {1, 2, 80}},          {128, {1, 2, 5, 9, 127}},     {216, {1, 2, 3, 4, 5, 215}},
        {243, {1, 2, 242}},        {256, {1, 2, 5, 255}},        {512, {1, 2, 9, 511}},
    };
    for (const auto& [n, ks] : cases) {
        const auto ex = build<T>(n);
        const test::PiFracTable t(2 * static_cast<long long>(n));
        for (std::size_t k0 : ks) {
            SCOPED_TRACE(std::to_string(n) + " k0=" + std::to_string(k0));
            std::vector<T> x(n);
            // Filling the block with cos of (2i+1)k0 over the table for 2N makes it the k0-th
            // DCT-II basis row, so the transform should concentrate on output k0.
            for (std::size_t i = 0; i < n; ++i) x[i] = static_cast<T>(t.cos(static_cast<long long>((2 * i + 1) * k0)));
            const auto want = test::ref_dct2(x);
            ASSERT_TRUE(ex->execute(x));
            EXPECT_LE(test::max_rel_error(x, want), test::tolerance<T>(n));
        }
    }
}

// ---------------------------------------------------------------------------
// Composites replayed around their own inner executors.

template <class T>
std::vector<T> run_block(const ExecutorHandle<T>& inner, std::vector<T> v) {
    // Runs the inner executor in place on a copy. A failure is recorded with EXPECT rather than
    // aborting, so the replay goes on with whatever the buffer then holds.
    EXPECT_TRUE(inner->execute(v));
    return v;
}

// One split-radix step over `half` and `quarter`, written from its definition.
template <class T, std::size_t N>
std::vector<T> replay_split_radix(const std::vector<T>& x, const ExecutorHandle<T>& half,
                                  const ExecutorHandle<T>& quarter) {
    // For N = 128, h = 64 and q = 32. The mirrored sums a feed the half transform, and the rotated
    // differences b feed the quarter executor.
    const std::size_t h = N / 2, q = N / 4;
    const auto tw = make_split_radix_butterfly_twiddles<T, N>();
    std::vector<T> a(h), b(h);
    // a[m] pairs x[m] with x[N-1-m], so its h-point transform gives exactly the even outputs,
    // y[2m] = H[m].
    for (std::size_t m = 0; m < h; ++m) a[m] = x[m] + x[N - 1 - m];
    // Each i rotates the outer difference u and the inner difference v by twiddle i. The results
    // fill b from both ends, b[i] and b[h-1-i], so q iterations cover all h entries.
    for (std::size_t i = 0; i < q; ++i) {
        const T u = x[i] - x[N - 1 - i];
        const T v = x[h - 1 - i] - x[h + i];
        b[i] = tw[i].re * u + tw[i].im * v;
        const T w = tw[i].re * v - tw[i].im * u;
        // The sign of the entry written from the far end alternates with i. The recombination
        // undoes this with its own alternating sign on B.
        b[h - 1 - i] = i % 2 == 0 ? w : -w;
    }
    const auto H = run_block(half, a);
    // b has h = 2q entries, so the quarter executor runs as one batch of two q-point blocks.
    // B[0..q) and B[q..2q) are separate transforms, and the half and quarter executors are each
    // called once per block.
    const auto B = run_block(quarter, b);
    std::vector<T> y(N);
    y[0] = H[0];
    // The first odd output is the first coefficient of the first quarter block.
    y[1] = B[0];
    y[2] = H[1];
    for (std::size_t i = 1; i < q; ++i) {
        // t reads the second quarter block from its far end. For i = 1 that is B[2q-1], taken with
        // a plus sign, and the sign flips for even i.
        const T t = i % 2 == 1 ? B[q + q - i] : -B[q + q - i];
        // Each i writes outputs 4i-1 to 4i+2. With y0, y1, y2 and y[N-1] this covers every index.
        // For N = 128 the last pass, i = 31, writes y123 to y126.
        y[4 * i - 1] = B[i] + t;
        y[4 * i] = H[2 * i];
        y[4 * i + 1] = B[i] - t;
        y[4 * i + 2] = H[2 * i + 1];
    }
    // The last output is the negated first coefficient of the second quarter block.
    y[N - 1] = -B[q];
    return y;
}

template <class T>
std::vector<T> replay_216(const std::vector<T>& x, const ExecutorHandle<T>& inner) {
    const auto tw = make_butterfly216_twiddles<T>();
    std::vector<T> w(216);
    for (std::size_t n = 0; n < 36; ++n) {
        // Each column uses seven consecutive twiddles, so the table holds 36 * 7 entries.
        const T* c = tw.data() + 7 * n;
        const T a0 = x[n], a1 = x[71 - n], a2 = x[72 + n], a3 = x[143 - n], a4 = x[144 + n], a5 = x[215 - n];
        const T P = ((T(2) * a0 + (a1 - a4)) + (a2 - a3)) - T(2) * a5;
        const T Q = (a1 - a4) - (a2 - a3);
        const T R = ((T(2) * a0 - (a1 + a4)) - (a2 + a3)) + T(2) * a5;
        const T S = (a1 + a4) - (a2 + a3);
        // Rows are stored contiguously, row r at w[36r .. 36r+36), so the inner transform can
        // treat them as six blocks.
        w[n] = ((((a0 + a1) + a2) + a3) + a4) + a5;
        w[36 + n] = c[0] * P + c[1] * Q;
        w[72 + n] = c[2] * R + c[3] * S;
        w[108 + n] = (T(2) * (((((a0 - a1) - a2) + a3) + a4) - a5)) * c[4];
        // This row reuses the combination of R and S from the row above with the opposite sign,
        // scales it by 2 c[2] and subtracts R.
        w[144 + n] = (c[2] * R - c[3] * S) * (T(2) * c[2]) - R;
        w[180 + n] = c[5] * P + c[6] * Q;
    }
    // w holds 216 values, so the 36-point inner runs once as a batch of six blocks. That single
    // call is why calls_per_block is 1 for this composite.
    w = run_block(inner, w);
    std::vector<T> y(216);
    y[0] = w[0];
    // The first coefficient of each row r = 1..5 is halved to give output r. Every later output of
    // that row depends on it.
    for (std::size_t r = 1; r < 6; ++r) y[r] = w[36 * r] * T(0.5);
    for (std::size_t m = 1; m < 36; ++m) {
        y[6 * m] = w[m];
        // Outputs have to be produced in increasing m, because y[6m+r] subtracts y[6m-r] from the
        // previous group. For example, y7 = w[37] - y5.
        for (std::size_t r = 1; r < 6; ++r) y[6 * m + r] = w[36 * r + m] - y[6 * m - r];
    }
    return y;
}

template <class T>
std::vector<T> replay_243(const std::vector<T>& x, const ExecutorHandle<T>& inner) {
    const auto tw = make_butterfly243_twiddles<T>();
    std::vector<T> u0(81), u1(81), u2(81);
    for (std::size_t n = 0; n < 81; ++n) {
        const T* c = tw.data() + 4 * n;
        const T a0 = x[n], a1 = x[161 - n], a2 = x[162 + n];
        const T p = (T(2) * a0 - a1) - a2;
        const T q = a1 - a2;
        u0[n] = (a0 + a1) + a2;
        u1[n] = c[0] * p + c[1] * q;
        u2[n] = c[2] * p + c[3] * q;
    }
    // The three rows go through three separate 81-point calls, which matches calls_per_block = 3.
    u0 = run_block(inner, u0);
    u1 = run_block(inner, u1);
    u2 = run_block(inner, u2);
    std::vector<T> y(243);
    for (std::size_t m = 0; m < 81; ++m) y[3 * m] = u0[m];
    y[1] = u1[0] * T(0.5);
    y[2] = u2[0] * T(0.5);
    for (std::size_t m = 1; m < 81; ++m) {
        // This is the same recurrence as for 216, on three rows. For example, y4 = u1[1] - y2 and
        // y5 = u2[1] - y1, so m must increase.
        y[3 * m + 1] = u1[m] - y[3 * m - 1];
        y[3 * m + 2] = u2[m] - y[3 * m - 2];
    }
    return y;
}

template <class T>
struct Composite {
    std::size_t n;
    std::function<ExecutorHandle<T>(std::vector<ExecutorHandle<T>>)> make;
    std::function<std::vector<T>(const std::vector<T>&, const std::vector<ExecutorHandle<T>>&)> replay;
    std::vector<std::size_t> inner_lengths;
    // The number of inner-executor calls one block makes. The split radix calls its half and its
    // quarter once each, 216 makes one batched call, and 243 makes three calls.
    int calls_per_block;
};

template <class T>
std::vector<Composite<T>> composites() {
    using Inners = std::vector<ExecutorHandle<T>>;
    return {
        {128, [](Inners i) { return make_dct2_split_radix_butterfly<T, 128>(i[0], i[1]); },
         [](const std::vector<T>& x, const Inners& i) { return replay_split_radix<T, 128>(x, i[0], i[1]); },
         {64, 32}, 2},
        {256, [](Inners i) { return make_dct2_split_radix_butterfly<T, 256>(i[0], i[1]); },
         [](const std::vector<T>& x, const Inners& i) { return replay_split_radix<T, 256>(x, i[0], i[1]); },
         {128, 64}, 2},
        {512, [](Inners i) { return make_dct2_split_radix_butterfly<T, 512>(i[0], i[1]); },
         [](const std::vector<T>& x, const Inners& i) { return replay_split_radix<T, 512>(x, i[0], i[1]); },
         {256, 128}, 2},
        {216, [](Inners i) { return make_dct2_butterfly216<T>(i[0]); },
         [](const std::vector<T>& x, const Inners& i) { return replay_216<T>(x, i[0]); }, {36}, 1},
        {243, [](Inners i) { return make_dct2_butterfly243<T>(i[0]); },
         [](const std::vector<T>& x, const Inners& i) { return replay_243<T>(x, i[0]); }, {81}, 3},
    };
}

// Over freshly built butterflies, over exact direct sums, and as the cells
// hold them, every block of a composite equals its written step around the
// same inners.
TYPED_TEST(Dct2ButterfliesLong, CompositesEqualTheirStepBitForBit) {
    using T = TypeParam;
    for (const auto& c : composites<T>()) {
        // Replaying over direct sums also lets the result be checked against the long-double
        // reference, not only against the replay.
        for (const std::string mode : {"butterflies", "direct sums", "cells"}) {
            SCOPED_TRACE(std::to_string(c.n) + " over " + mode);
            const bool direct = mode == "direct sums";
            const bool cells = mode == "cells";
            // With AVX2/FMA the cells hold the vectorised twins, whose steps
            // their own tests replay.
            if (cells && cpu_has_avx2_fma()) continue;
            std::vector<ExecutorHandle<T>> inners;
            for (std::size_t m : c.inner_lengths)
                inners.push_back(direct ? test::direct_dct2<T>(m) : cells ? *dct2_cached<T>(m) : build<T>(m));
            // The cell's own composite must be built over the very executors
            // of the shorter cells.
            const auto ex = cells ? *dct2_cached<T>(c.n) : c.make(inners);
            // Three blocks make the executor's batch loop take part, while the replay handles each
            // block on its own.
            const auto x = random_signal<T>(3 * c.n, 21);
            std::vector<T> want;
            for (std::size_t b = 0; b < 3; ++b) {
                const auto y = c.replay(std::vector<T>(x.begin() + b * c.n, x.begin() + (b + 1) * c.n), inners);
                want.insert(want.end(), y.begin(), y.end());
            }
            auto got = x;
            ASSERT_TRUE(ex->execute(got));
            EXPECT_TRUE(same_bits(got, want));
            if (direct) {
                const std::vector<T> first(x.begin(), x.begin() + c.n);
                // Only the first block is checked against the reference, since the bit-equality
                // above already ties every block to the replay.
                EXPECT_LE(test::max_rel_error(std::vector<T>(got.begin(), got.begin() + c.n), test::ref_dct2(first)),
                          test::tolerance<T>(c.n));
            }
        }
    }
}

// An inner failure in the second block comes back unchanged, with the first
// block transformed and the rest as it was, in place and out of place.
TYPED_TEST(Dct2ButterfliesLong, InnerErrorsStopAtTheirBlock) {
    using T = TypeParam;
    const DctError injected = DctError::fft_error("inner failed");
    for (const auto& c : composites<T>()) {
        // late selects which call within a block fails, from 0 to calls_per_block - 1.
        for (int late = 0; late < c.calls_per_block; ++late) {
            SCOPED_TRACE(std::to_string(c.n) + " failing call " + std::to_string(late));
            std::vector<ExecutorHandle<T>> inners;
            for (std::size_t m : c.inner_lengths) inners.push_back(build<T>(m));
            // Calls are counted per inner executor, from the one-block run the
            // check makes first; the split radix fails its half or its quarter
            // call, the others one of their calls of the second block.
            std::vector<ExecutorHandle<T>> wrapped = inners;
            const bool two_inners = c.inner_lengths.size() == 2;
            const std::size_t which = two_inners ? static_cast<std::size_t>(late) : 0;
            // For the split radix, executor late fails at its third call, index 2, which falls in
            // the second block of the batch. With one inner, the second block's calls start at 2 *
            // calls_per_block. For 243 with late = 1 that is call 7.
            const int at = two_inners ? 2 : 2 * c.calls_per_block + late;
            wrapped[which] = test::failing<T>(inners[which], at, injected);
            test::check_inner_error_stops<T>(c.make(wrapped), injected);

            // A rejected buffer never reaches the inner executors.
            std::vector<ExecutorHandle<T>> first_fails = inners;
            // This wrapper fails on its very first call, so success or a size error here shows
            // that no inner call happened.
            first_fails[which] = test::failing<T>(inners[which], 0, injected);
            std::vector<T> odd(c.n + 1, T(1));
            auto r = c.make(first_fails)->execute(odd);
            ASSERT_FALSE(r);
            // The result is the size error with (n+1, n), not the injected error.
            EXPECT_EQ(r.error(), DctError::invalid_size_multiplier(c.n + 1, c.n));
        }
    }
}

// ---------------------------------------------------------------------------
// Length 216 keeps its rows in the caller's scratch.

TYPED_TEST(Dct2ButterfliesLong, TwoSixteenScratchRules) {
    using T = TypeParam;
    const auto ex = build<T>(216);
    EXPECT_EQ(ex->length(), 216u);
    // The composite asks the caller for one full block of scratch, 216 elements.
    EXPECT_EQ(ex->scratch_length(), 216u);
    test::check_transform<T>(ex, test::ref_dct2<T>, 4);

    const auto x = random_signal<T>(3 * 216, 31);
    std::vector<T> want(x.size());
    for (std::size_t b = 0; b < 3; ++b) {
        std::vector<T> one(x.begin() + b * 216, x.begin() + (b + 1) * 216);
        ASSERT_TRUE(ex->execute(one));
        std::copy(one.begin(), one.end(), want.begin() + b * 216);
    }
    // Both an exactly sized scratch and a larger one are accepted. In the 1000-element case only
    // the first 216 elements may change, which the sentinel 7 in the tail checks.
    for (std::size_t len : {std::size_t{216}, std::size_t{1000}}) {
        SCOPED_TRACE(len);
        std::vector<T> scratch(len, T(7));
        auto buf = x;
        ASSERT_TRUE(ex->execute_with_scratch(buf, scratch));
        EXPECT_TRUE(same_bits(buf, want));
        for (std::size_t i = 216; i < len; ++i) ASSERT_EQ(scratch[i], T(7)) << "scratch tail written at " << i;
    }
    std::vector<T> out(x.size());
    std::vector<T> none;
    // Out of place, an empty scratch is accepted. The next call shows a 3-element scratch is
    // accepted and left untouched too.
    ASSERT_TRUE(ex->execute_out_of_place_with_scratch(x, out, none));
    EXPECT_TRUE(same_bits(out, want));
    std::vector<T> short_scratch(3, T(7));
    std::fill(out.begin(), out.end(), T(0));
    ASSERT_TRUE(ex->execute_out_of_place_with_scratch(x, out, short_scratch));
    EXPECT_TRUE(same_bits(out, want));
    EXPECT_TRUE(same_bits(short_scratch, std::vector<T>(3, T(7))));

    struct Case {
        std::size_t buffer, scratch;
        DctError want;
    };
    // Buffer length is checked before scratch: {217, 0} reports the multiplier error, not the
    // scratch error. Even an empty buffer, {0, 0}, fails the scratch check on this path.
    const Case cases[] = {
        {216, 215, DctError::invalid_scratch_size(216, 215)},
        {0, 0, DctError::invalid_scratch_size(216, 0)},
        {217, 0, DctError::invalid_size_multiplier(217, 216)},
        {215, 1000, DctError::invalid_size_multiplier(215, 216)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.buffer) + " / " + std::to_string(c.scratch));
        auto buf = random_signal<T>(c.buffer, 2);
        const auto before = buf;
        std::vector<T> scratch(c.scratch, T(7));
        auto r = ex->execute_with_scratch(buf, scratch);
        ASSERT_FALSE(r);
        EXPECT_EQ(r.error(), c.want);
        EXPECT_TRUE(same_bits(buf, before));
        EXPECT_TRUE(same_bits(scratch, std::vector<T>(c.scratch, T(7))));
    }
    std::vector<T> empty;
    // Plain execute on an empty buffer succeeds, unlike execute_with_scratch with an empty
    // scratch.
    EXPECT_TRUE(ex->execute(empty));
    EXPECT_TRUE(ex->execute_out_of_place_with_scratch(empty, empty, empty));
    std::vector<T> odd(217);
    auto r = ex->execute(odd);
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error(), DctError::invalid_size_multiplier(217, 216));
    std::vector<T> in(216), out2(432);
    // With an empty scratch, out of place still reports the length mismatch, 216 vs 432.
    r = ex->execute_out_of_place_with_scratch(in, out2, empty);
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error(), DctError::out_of_place_size_doesnt_match(216, 432));

    // Batches of one to seven blocks against single calls.
    for (std::size_t blocks = 1; blocks <= 7; ++blocks) {
        // The seed depends on the block count, so each batch size gets its own input.
        const auto batch = random_signal<T>(blocks * 216, 40 + unsigned(blocks));
        std::vector<T> singles;
        for (std::size_t b = 0; b < blocks; ++b) {
            std::vector<T> one(batch.begin() + b * 216, batch.begin() + (b + 1) * 216);
            ASSERT_TRUE(ex->execute(one));
            singles.insert(singles.end(), one.begin(), one.end());
        }
        auto in_place = batch;
        ASSERT_TRUE(ex->execute(in_place));
        EXPECT_TRUE(same_bits(in_place, singles)) << blocks << " blocks";
    }
}

// ---------------------------------------------------------------------------
// Cells and planner.

TYPED_TEST(Dct2ButterfliesLong, PlannerReachesNoFftExecutor) {
    using T = TypeParam;
    // 1024, 2048 and 729 go beyond the butterflies built here. For those lengths only the absence
    // of an FFT and the reported length are checked.
    for (std::uint64_t n : {42, 49, 64, 81, 128, 216, 243, 256, 512, 1024, 2048, 729}) {
        auto plan = plan_dct2<T>(n);
        ASSERT_TRUE(plan) << n;
        const std::string d = (*plan)->describe();
        SCOPED_TRACE(d);
        EXPECT_EQ(d.find("Fft"), std::string::npos);
        EXPECT_EQ((*plan)->length(), n);
        // Identity with the cell executor is required only up to 512.
        if (n <= 512) {
            EXPECT_EQ(plan->get(), dct2_cached<T>(n)->get()) << "the plan is not the cell's executor";
        }
    }
}

// The composites name their inner executors, nested, in the order they run.
TYPED_TEST(Dct2ButterfliesLong, CompositesDescribeTheirInners) {
    using T = TypeParam;
    const std::string d32 = (*dct2_cached<T>(32))->describe();
    const std::string d36 = (*dct2_cached<T>(36))->describe();
    // The half executor is named before the quarter, and the 32-point part is whatever the cached
    // cell reports.
    const std::string d128 = "Dct2Butterfly128(128; Dct2Butterfly64, " + d32 + ")";
    EXPECT_EQ(build<T>(128)->describe(), d128);
    EXPECT_EQ(build<T>(256)->describe(), "Dct2Butterfly256(256; " + d128 + ", Dct2Butterfly64)");
    EXPECT_EQ(build<T>(512)->describe(),
              "Dct2Butterfly512(512; Dct2Butterfly256(256; " + d128 + ", Dct2Butterfly64), " + d128 + ")");
    EXPECT_EQ(build<T>(216)->describe(), "Dct2Butterfly216(216; " + d36 + ")");
    EXPECT_EQ(build<T>(243)->describe(), "Dct2Butterfly243(243; Dct2Butterfly81)");
    EXPECT_EQ(build<T>(42)->describe(), "Dct2Butterfly42");
}

// Threads racing for the composite cells (which fill the shorter cells from
// their initialisers) all get the one executor of each length.
TYPED_TEST(Dct2ButterfliesLong, CellsHandOutOneSharedExecutor) {
    using T = TypeParam;
    // 512 comes first, so the threads race on a composite cell whose setup also fills the shorter
    // cells.
    static constexpr std::uint64_t kLengths[] = {512, 243, 216, 42};
    constexpr int kThreads = 6;
    // Each thread writes only its own row, so join is the only synchronisation needed before
    // reading.
    std::vector<std::vector<const DctExecutor<T>*>> seen(kThreads);
    std::vector<std::thread> threads;
    for (int i = 0; i < kThreads; ++i)
        threads.emplace_back([&seen, i] {
            for (std::uint64_t n : kLengths) seen[i].push_back(dct2_cached<T>(n)->get());
        });
    for (auto& t : threads) t.join();
    for (std::size_t j = 0; j < std::size(kLengths); ++j) {
        // A fresh lookup after all threads have finished must return the same pointer that every
        // thread saw.
        const auto* want = dct2_cached<T>(kLengths[j])->get();
        for (int i = 0; i < kThreads; ++i) EXPECT_EQ(seen[i][j], want) << kLengths[j];
    }
}

}  // namespace
}  // namespace kelto
