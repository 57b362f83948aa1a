// DCT-I of odd length from an inner DCT-I of half length + 1 and an inner
// DCT-III of half length. The inner DCT-III here is a direct long-double
// evaluation, so the fold, the interleave and the scratch sharing are what
// is under test; the inner DCT-I is the FFT-based one or, for odd inner
// lengths, another split radix.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "error.h"
#include "panic.h"
#include "reference.h"
#include "type1/fft.h"
#include "type1/split_radix.h"

namespace {

using kelto::DctError;
using kelto::ExecutorHandle;
using kelto::Status;
using kelto::test::Ld;

std::string describe(const Status& s) { return s ? std::string("success") : kelto::dct_error_debug(s.error()); }
std::string describe(const DctError& e) { return kelto::dct_error_debug(e); }

// y_k = x_0/2 + sum_(n>=1) x_n cos(pi n (2k+1) / (2N)), with a scratch
// requirement of its own and an optional failure on one chosen call.
template <class T>
class DirectDct3 final : public kelto::DctExecutor<T> {
public:
    DirectDct3(std::uint64_t n, std::uint64_t scratch_len, int fail_on = -1)
        : n_(n), scratch_len_(scratch_len), fail_on_(fail_on) {}
    Status execute_with_scratch(std::span<T> buffer, std::span<T> scratch) const override {
        if (auto r = kelto::check_in_place(buffer.size(), n_, scratch.size(), scratch_len_); !r) return r;
        if (calls_++ == fail_on_) return std::unexpected(DctError::fft_error("inner stopped"));
        for (std::size_t b = 0; b < buffer.size(); b += n_) run(buffer.subspan(b, n_));
        return {};
    }
    Status execute_out_of_place_with_scratch(std::span<const T>, std::span<T>, std::span<T>) const override {
        return std::unexpected(DctError::fft_error("not used"));
    }
    std::uint64_t length() const override { return n_; }
    std::uint64_t scratch_length() const override { return scratch_len_; }

private:
    void run(std::span<T> x) const {
        const long long n = static_cast<long long>(n_);
        std::vector<Ld> y(n_);
        for (long long k = 0; k < n; ++k) {
            Ld s = static_cast<Ld>(x[0]) / 2;
            for (long long j = 1; j < n; ++j) s += static_cast<Ld>(x[j]) * kelto::test::cos_frac(j * (2 * k + 1), 2 * n);
            y[k] = s;
        }
        for (std::uint64_t k = 0; k < n_; ++k) x[k] = static_cast<T>(y[k]);
    }

    std::uint64_t n_;
    std::uint64_t scratch_len_;
    int fail_on_;
    mutable std::atomic<int> calls_{0};
};

// DCT-I of any length >= 2: FFT-based when even, split radix when odd.
template <class T>
ExecutorHandle<T> build_dct1(std::uint64_t n) {
    if (n % 2 == 0) {
        auto r = kelto::make_dct1_fft<T>(n);
        return r ? *r : nullptr;
    }
    const std::uint64_t h = n / 2;
    auto r = kelto::make_dct1_split_radix<T>(n, build_dct1<T>(h + 1), std::make_shared<const DirectDct3<T>>(h, 0));
    return r ? *r : nullptr;
}

template <class T>
bool same_bits(const std::vector<T>& a, const std::vector<T>& b) {
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(T)) == 0;
}

template <class T>
class Dct1SplitRadixTest : public ::testing::Test {};
using Precisions = ::testing::Types<float, double>;
TYPED_TEST_SUITE(Dct1SplitRadixTest, Precisions);

TYPED_TEST(Dct1SplitRadixTest, MatchesReference) {
    using T = TypeParam;
    std::vector<std::uint64_t> lengths;
    for (std::uint64_t n = 3; n <= 65; n += 2) lengths.push_back(n);
    for (std::uint64_t n : {97, 127, 255, 257, 513, 1021, 1025}) lengths.push_back(n);
    for (std::uint64_t n : lengths) {
        auto exec = build_dct1<T>(n);
        ASSERT_TRUE(exec) << n;
        ASSERT_EQ(exec->length(), n);
        auto data = kelto::test::random_signal<T>(n, 4);
        const auto want = kelto::test::ref_dct1(data);
        ASSERT_EQ(describe(exec->execute(data)), "success") << n;
        EXPECT_LE(kelto::test::max_rel_error(data, want), kelto::test::tolerance<T>(n)) << n;
    }
}

TYPED_TEST(Dct1SplitRadixTest, SmallClosedForms) {
    using T = TypeParam;
    // N = 3: y = (x0 + 2x1 + x2, x0 - x2, x0 - 2x1 + x2).
    auto three = build_dct1<T>(3);
    std::vector<T> x = {T(1), T(10), T(100)};
    ASSERT_EQ(describe(three->execute(x)), "success");
    EXPECT_EQ(x, (std::vector<T>{T(121), T(-99), T(81)}));
    // N = 11, all ones: 2(N - 1) then zeros.
    auto eleven = build_dct1<T>(11);
    std::vector<T> ones(11, T(1));
    ASSERT_EQ(describe(eleven->execute(ones)), "success");
    EXPECT_NEAR(ones[0], T(20), T(1e-4));
    for (std::size_t k = 1; k < 11; ++k) EXPECT_NEAR(ones[k], T(0), T(1e-4)) << k;
}

// Blocks are independent, in place equals out of place, and the two inner
// transforms share one inner scratch of the larger of their needs.
TYPED_TEST(Dct1SplitRadixTest, BatchesScratchAndOutOfPlace) {
    using T = TypeParam;
    for (std::uint64_t s3 : {0, 3, 1000}) {
        const std::uint64_t n = 21, h = 10;
        auto inner1 = build_dct1<T>(h + 1);
        auto r = kelto::make_dct1_split_radix<T>(n, inner1, std::make_shared<const DirectDct3<T>>(h, s3));
        ASSERT_TRUE(r);
        const auto& exec = **r;
        const std::uint64_t len = n + std::max(inner1->scratch_length(), s3);
        ASSERT_EQ(exec.scratch_length(), len);

        const auto input = kelto::test::random_signal<T>(3 * n, 8);
        std::vector<T> singles;
        for (std::uint64_t b = 0; b < 3; ++b) {
            std::vector<T> block(input.begin() + b * n, input.begin() + (b + 1) * n);
            ASSERT_EQ(describe(exec.execute(block)), "success");
            singles.insert(singles.end(), block.begin(), block.end());
        }
        auto batch = input;
        ASSERT_EQ(describe(exec.execute(batch)), "success");
        EXPECT_TRUE(same_bits(batch, singles));
        std::vector<T> out(3 * n);
        ASSERT_EQ(describe(exec.execute_out_of_place(input, out)), "success");
        EXPECT_TRUE(same_bits(out, singles));

        auto scratch = kelto::AlignedBuffer<T>::zeroed(len + 4);
        ASSERT_TRUE(scratch);
        std::fill(scratch->begin(), scratch->end(), T(-5));
        auto with_scratch = input;
        ASSERT_EQ(describe(exec.execute_with_scratch(with_scratch, scratch->span())), "success");
        EXPECT_TRUE(same_bits(with_scratch, singles));
        for (std::uint64_t i = len; i < len + 4; ++i) EXPECT_EQ((*scratch)[i], T(-5));

        auto untouched = input;
        EXPECT_EQ(describe(exec.execute_with_scratch(untouched, scratch->span().first(len - 1))),
                  describe(DctError::invalid_scratch_size(len, len - 1)));
        EXPECT_TRUE(same_bits(untouched, input));
        std::vector<T> odd(n + 1);
        EXPECT_EQ(describe(exec.execute(odd)), describe(DctError::invalid_size_multiplier(n + 1, n)));
        std::vector<T> in2(2 * n), out3(3 * n);
        EXPECT_EQ(describe(exec.execute_out_of_place(in2, out3)),
                  describe(DctError::out_of_place_size_doesnt_match(2 * n, 3 * n)));
    }
}

// An inner failure on the second block is returned unchanged; the first
// block holds its result and the later ones are untouched.
TYPED_TEST(Dct1SplitRadixTest, InnerFailureStopsAtTheFailingBlock) {
    using T = TypeParam;
    const std::uint64_t n = 11, h = 5;
    auto r = kelto::make_dct1_split_radix<T>(n, build_dct1<T>(h + 1), std::make_shared<const DirectDct3<T>>(h, 0, 1));
    ASSERT_TRUE(r);
    const auto input = kelto::test::random_signal<T>(3 * n, 9);
    auto buf = input;
    EXPECT_EQ(describe((*r)->execute(buf)), describe(DctError::fft_error("inner stopped")));
    const auto want = kelto::test::ref_dct1(std::vector<T>(input.begin(), input.begin() + n));
    EXPECT_LE(kelto::test::max_rel_error(std::vector<T>(buf.begin(), buf.begin() + n), want),
              kelto::test::tolerance<T>(n));
    EXPECT_TRUE(same_bits(std::vector<T>(buf.begin() + n, buf.end()), std::vector<T>(input.begin() + n, input.end())));
}

// Wrong inner lengths, and lengths the fold is not defined for, stop.
TYPED_TEST(Dct1SplitRadixTest, ConstructionPanics) {
    using T = TypeParam;
    auto expect_panic = [](std::uint64_t n, std::uint64_t l1, std::uint64_t l3, const std::string& text) {
        try {
            (void)kelto::make_dct1_split_radix<T>(n, build_dct1<T>(l1), std::make_shared<const DirectDct3<T>>(l3, 0));
            ADD_FAILURE() << "no panic for " << n;
        } catch (const kelto::Panic& p) {
            EXPECT_NE(std::string(p.what()).find(text), std::string::npos) << p.what();
        }
    };
    expect_panic(11, 5, 5, "Invalid DCT was received, half size + 1 DCT-I is not match to 5");
    expect_panic(11, 6, 4, "Invalid DCT was received, half size DCT-III is not match to 5");
    // Even lengths would match the inner lengths but drop the middle pair.
    expect_panic(10, 6, 5, "odd length");
    expect_panic(1, 2, 1, "odd length");
}

}  // namespace
