// The AVX2/FMA DCT-III executors: butterflies 16, 32 and 64, the split radix
// and the mixed radix 3, 5, 7 and 9, against the long-double reference and
// their portable twins; the choices of the planner and the cells.
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "avx/type3/butterflies.h"
#include "butterfly_checks.h"
#include "cpu_features.h"
#include "dct3_cache.h"
#include "executor_contract.h"
#include "inner_executors.h"
#include "planner.h"
#include "reference.h"
#include "type3/butterfly16.h"
#include "type3/butterfly_builders.h"
#include "type3/mixed_radix3.h"
#include "type3/mixed_radix5.h"
#include "type3/mixed_radix7.h"
#include "type3/mixed_radix9.h"
#include "type3/split_radix.h"

namespace kelto {
namespace {

using test::ok;

template <class T>
std::array<T, 18> table16() {
    const std::array<T, 40> t = make_dct3_table32<T>();
    std::array<T, 18> k;
    std::copy(t.begin() + 22, t.end(), k.begin());
    return k;
}

template <class T>
ExecutorHandle<T> avx16() {
    if constexpr (std::is_same_v<T, double>) return make_avx_dct3_butterfly16d(table16<T>());
    else return make_avx_dct3_butterfly16f(table16<T>());
}
template <class T>
ExecutorHandle<T> avx32() {
    if constexpr (std::is_same_v<T, double>) return make_avx_dct3_butterfly32d(make_dct3_table32<T>());
    else return make_avx_dct3_butterfly32f(make_dct3_table32<T>());
}
template <class T>
ExecutorHandle<T> avx64(ExecutorHandle<T> inner) {
    if constexpr (std::is_same_v<T, double>) return make_avx_dct3_butterfly64d(inner, make_dct3_table64<T>());
    else return make_avx_dct3_butterfly64f(inner, make_dct3_table64<T>());
}
template <class T>
ExecutorHandle<T> avx_split(std::uint64_t n, ExecutorHandle<T> half, ExecutorHandle<T> quarter) {
    if constexpr (std::is_same_v<T, double>) return ok(make_avx_dct3_split_radixd(n, half, quarter));
    else return ok(make_avx_dct3_split_radixf(n, half, quarter));
}
template <class T>
DctResult<ExecutorHandle<T>> avx_radix(std::uint64_t p, std::uint64_t n, ExecutorHandle<T> inner) {
    constexpr bool d = std::is_same_v<T, double>;
    switch (p) {
        case 3: if constexpr (d) return make_avx_dct3_mixed_radix3d(n, inner); else return make_avx_dct3_mixed_radix3f(n, inner);
        case 5: if constexpr (d) return make_avx_dct3_mixed_radix5d(n, inner); else return make_avx_dct3_mixed_radix5f(n, inner);
        case 7: if constexpr (d) return make_avx_dct3_mixed_radix7d(n, inner); else return make_avx_dct3_mixed_radix7f(n, inner);
        default: if constexpr (d) return make_avx_dct3_mixed_radix9d(n, inner); else return make_avx_dct3_mixed_radix9f(n, inner);
    }
}

// The portable twins of the same lengths.
template <class T>
ExecutorHandle<T> portable_radix(std::uint64_t p, ExecutorHandle<T> inner) {
    if (p == 3) {
        auto s = Dct3MixedRadix3<T>::create(inner);
        return std::make_shared<const Dct3MixedRadix3<T>>(std::move(*s));
    }
    const char* msg = "inner length";
    switch (p) {
        case 5: return std::make_shared<const Dct3MixedRadix5<T>>(std::move(*Dct3MixedRadix5<T>::create(inner, dct3_radix_tables5(), msg)));
        case 7: return std::make_shared<const Dct3MixedRadix7<T>>(std::move(*Dct3MixedRadix7<T>::create(inner, dct3_radix_tables7(), msg)));
        default: return std::make_shared<const Dct3MixedRadix9<T>>(std::move(*Dct3MixedRadix9<T>::create(inner, dct3_radix_tables9(), msg)));
    }
}
template <class T>
ExecutorHandle<T> portable_split(std::uint64_t n, ExecutorHandle<T> half, ExecutorHandle<T> quarter) {
    return std::make_shared<const Dct3SplitRadix<T>>(std::move(*Dct3SplitRadix<T>::create(n, half, quarter)));
}

template <class T>
ExecutorHandle<T> plan(std::uint64_t n) {
    return ok(plan_dct3<T>(n));
}

// The vectorised and the portable executor agree to rounding, block by block.
template <class T>
void expect_close(const ExecutorHandle<T>& avx, const ExecutorHandle<T>& portable) {
    const std::size_t n = avx->length();
    ASSERT_EQ(portable->length(), n);
    const auto x = test::random_signal<T>(5 * n, 41);
    std::vector<T> a(x.size()), b(x.size());
    ASSERT_TRUE(avx->execute_out_of_place(x, a));
    ASSERT_TRUE(portable->execute_out_of_place(x, b));
    const std::vector<test::Ld> want(b.begin(), b.end());
    EXPECT_LE(test::max_rel_error(a, want), 2 * test::tolerance<T>(n));
}

// The result must not depend on what the scratch held.
template <class T>
void expect_scratch_ignored(const ExecutorHandle<T>& ex) {
    const std::size_t n = ex->length();
    const auto x = test::random_signal<T>(3 * n, 43);
    std::vector<T> a(x.size()), b(x.size());
    std::vector<T> zeros(ex->scratch_length(), T(0));
    std::vector<T> junk(ex->scratch_length(), std::numeric_limits<T>::quiet_NaN());
    ASSERT_TRUE(ex->execute_out_of_place_with_scratch(x, a, zeros));
    ASSERT_TRUE(ex->execute_out_of_place_with_scratch(x, b, junk));
    EXPECT_TRUE(test::same_bits(a, b));
}

// Memory that ends where a page that cannot be touched begins: a load or a
// store past the end of a buffer placed at its end faults.
template <class T>
class EdgeBuffer {
public:
    explicit EdgeBuffer(std::size_t count) {
        const std::size_t page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
        const std::size_t bytes = count * sizeof(T);
        pages_ = (bytes + page - 1) / page + 1;
        size_ = pages_ * page;
        base_ = static_cast<char*>(mmap(nullptr, size_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));
        mprotect(base_ + size_ - page, page, PROT_NONE);
        data_ = reinterpret_cast<T*>(base_ + size_ - page - bytes);
        count_ = count;
    }
    ~EdgeBuffer() { munmap(base_, size_); }
    std::span<T> span() { return {data_, count_}; }

private:
    char* base_ = nullptr;
    std::size_t size_ = 0;
    std::size_t pages_ = 0;
    T* data_ = nullptr;
    std::size_t count_ = 0;
};

// Out of place with source, destination and scratch each ending at an
// unreadable page, then in place: the same bits as in ordinary memory.
template <class T>
void expect_no_reach_past_the_end(const ExecutorHandle<T>& ex) {
    const std::size_t n = ex->length();
    for (std::size_t blocks : {1u, 3u}) {
        const auto x = test::random_signal<T>(blocks * n, 47);
        std::vector<T> want(x.size());
        ASSERT_TRUE(ex->execute_out_of_place(x, want));
        EdgeBuffer<T> src(x.size()), dst(x.size()), scratch(ex->scratch_length());
        std::copy(x.begin(), x.end(), src.span().begin());
        ASSERT_TRUE(ex->execute_out_of_place_with_scratch(src.span(), dst.span(), scratch.span()));
        EXPECT_TRUE(test::same_bits(std::vector<T>(dst.span().begin(), dst.span().end()), want));
        ASSERT_TRUE(ex->execute_with_scratch(src.span(), scratch.span()));
        EXPECT_TRUE(test::same_bits(std::vector<T>(src.span().begin(), src.span().end()), want));
    }
}

template <class T>
class AvxDct3Test : public ::testing::Test {
protected:
    void SetUp() override {
        if (!cpu_has_avx2_fma()) GTEST_SKIP() << "the vectorised DCT-III executors need a processor with AVX2 and FMA";
    }
};

using Precisions = ::testing::Types<float, double>;
TYPED_TEST_SUITE(AvxDct3Test, Precisions);

// Reference values, argument errors, any batch bit-identical to its blocks
// one at a time (groups of lanes and the remainder alike), in place equal to
// out of place; and agreement with the portable butterflies.
TYPED_TEST(AvxDct3Test, ButterfliesComputeTheTransformInEveryPath) {
    using T = TypeParam;
    const auto b16 = avx16<T>();
    const auto b32 = avx32<T>();
    const auto b64 = avx64<T>(b32);
    test::check_butterfly<T>(b16, 16, &test::ref_dct3<T>);
    test::check_butterfly<T>(b32, 32, &test::ref_dct3<T>);
    test::check_butterfly<T>(b64, 64, &test::ref_dct3<T>);
    // Batches past two lane groups.
    for (const auto& ex : {b16, b32}) {
        const std::size_t n = ex->length();
        const auto x = test::random_signal<T>(19 * n, 5);
        std::vector<T> batch(x.size()), singles(x.size());
        ASSERT_TRUE(ex->execute_out_of_place(x, batch));
        for (std::size_t b = 0; b < 19; ++b) {
            std::vector<T> one(x.begin() + b * n, x.begin() + (b + 1) * n);
            ASSERT_TRUE(ex->execute(one));
            std::copy(one.begin(), one.end(), singles.begin() + b * n);
        }
        EXPECT_TRUE(test::same_bits(batch, singles)) << n;
    }
    expect_close<T>(b16, std::make_shared<const Dct3Butterfly16<T>>(table16<T>()));
    expect_close<T>(b32, make_dct3_butterfly32<T>());
    expect_close<T>(b64, make_dct3_butterfly64<T>(make_dct3_butterfly32<T>()));
    // The scratch is ignored, an empty one included.
    std::vector<T> x = test::random_signal<T>(64, 9), y = x, none;
    ASSERT_TRUE(b64->execute(x));
    ASSERT_TRUE(b64->execute_with_scratch(y, none));
    EXPECT_TRUE(test::same_bits(x, y));
    for (const auto& ex : {b16, b32, b64}) expect_no_reach_past_the_end<T>(ex);
}

// Exact values: an impulse at sample 0 gives 1/2 everywhere; in the length-16
// kernel an impulse at sample 1 reaches the outputs through one fused
// rotation of an exact 1, so they are the table's cosines and sines.
TYPED_TEST(AvxDct3Test, ImpulsesGiveExactValues) {
    using T = TypeParam;
    const auto b32 = avx32<T>();
    const ExecutorHandle<T> all[] = {avx16<T>(), b32, avx64<T>(b32), avx_split<T>(128, plan<T>(64), plan<T>(32)),
                                     ok(avx_radix<T>(3, 33, plan<T>(11))), ok(avx_radix<T>(5, 25, plan<T>(5))),
                                     ok(avx_radix<T>(7, 42, plan<T>(6))),  ok(avx_radix<T>(9, 81, plan<T>(9)))};
    for (const auto& ex : all) {
        const auto y = test::impulse_response<T>(ex, 0);
        for (std::size_t k = 0; k < y.size(); ++k) ASSERT_EQ(y[k], T(0.5)) << ex->describe() << " " << k;
    }
    const auto t = table16<T>();
    const auto y = test::impulse_response<T>(avx16<T>(), 1);
    const T want[8] = {t[0], t[2], t[4], t[6], t[7], t[5], t[3], t[1]};
    for (std::size_t k = 0; k < 8; ++k) {
        EXPECT_EQ(test::bits_of(y[k]), test::bits_of(want[k])) << k;
        EXPECT_EQ(test::bits_of(y[15 - k]), test::bits_of(T(-want[k]))) << k;
    }
}

// Length 64 is its written step over the shared 32, bit for bit: E from the
// 32 on the even samples, the quarters from the same 32 fed only even
// samples (its first 16 outputs are then its inner 16 exactly), and the
// rotations t = c A + round(s B'), u = s A - round(c B').
TYPED_TEST(AvxDct3Test, Length64IsItsStepOverTheShared32) {
    using T = TypeParam;
    const auto b32 = avx32<T>();
    const auto b64 = avx64<T>(b32);
    const auto tw = make_dct3_table64<T>();
    auto dct16 = [&](const std::vector<T>& v) {
        std::vector<T> z(32, T(0));
        for (std::size_t j = 0; j < 16; ++j) z[2 * j] = v[j];
        EXPECT_TRUE(b32->execute(z));
        return std::vector<T>(z.begin(), z.begin() + 16);
    };
    for (unsigned seed : {1u, 2u, 3u}) {
        const auto x = test::random_signal<T>(64, seed);
        std::vector<T> e(32), a(16), b(16);
        for (std::size_t k = 0; k < 32; ++k) e[k] = x[2 * k];
        ASSERT_TRUE(b32->execute(e));
        a[0] = x[1] + x[1];
        b[0] = x[63] + x[63];
        for (std::size_t j = 1; j < 16; ++j) {
            a[j] = x[4 * j - 1] + x[4 * j + 1];
            b[j] = x[63 - 4 * j] - x[65 - 4 * j];
        }
        const auto A = dct16(a);
        const auto B = dct16(b);
        std::vector<T> want(64);
        for (std::size_t i = 0; i < 16; ++i) {
            const T c = tw[2 * i], s = tw[2 * i + 1];
            const T bp = i % 2 == 0 ? B[i] : -B[i];
            const T t = std::fma(A[i], c, bp * s);
            const T u = std::fma(A[i], s, -(bp * c));
            want[i] = e[i] + t;
            want[63 - i] = e[i] - t;
            want[31 - i] = e[31 - i] + u;
            want[32 + i] = e[31 - i] - u;
        }
        auto got = x;
        ASSERT_TRUE(b64->execute(got));
        EXPECT_TRUE(test::same_bits(got, want)) << seed;
    }
    // One inner call per block; its error stops the call at that block.
    const DctError injected = DctError::fft_error("inner failed");
    test::check_inner_error_stops<T>(avx64<T>(test::failing<T>(b32, 2, injected)), injected);
    test::expect_panic([] { (void)avx64<T>(avx16<T>()); },
                       "the DCT-III of length 64 needs an inner DCT-III of length 32, got 16");
}

// Lane groups and single blocks give the same bits, in place and out of
// place, over batches of whole groups and a rest of one block, of half the
// lanes (run one at a time) and of all lanes but one (run as a partial
// group), whose values mix zeros of both signs, values near overflow,
// subnormals and ordinary samples: a lane that rounds, negates or fuses
// differently from the scalar form shows here. The partial group also runs
// with source and destination ending at an unreadable page.
TYPED_TEST(AvxDct3Test, GroupedBlocksMatchSingleBlocksWithSignedZeros) {
    using T = TypeParam;
    constexpr std::size_t L = 32 / sizeof(T);
    const auto b32 = avx32<T>();
    for (const auto& ex : {avx16<T>(), b32, avx64<T>(b32)}) {
        for (const std::size_t blocks : {2 * L + 1, 2 * L + L / 2, 3 * L - 1}) {
            const std::size_t n = ex->length();
            SCOPED_TRACE(std::to_string(n) + " x " + std::to_string(blocks));
            auto x = test::random_signal<T>(blocks * n, 17);
            const T special[] = {T(0), T(-0.0), std::numeric_limits<T>::max() / 4,
                                 -std::numeric_limits<T>::max() / 4, std::numeric_limits<T>::denorm_min(), T(-1)};
            for (std::size_t b = 0; b < blocks; b += 2)
                for (std::size_t i = 0; i < n; ++i)
                    if ((i + b) % 3 == 0) x[b * n + i] = special[(i / 3 + b) % 6];
            // Block 1 and the last block: only zeros of both signs.
            for (std::size_t i = 0; i < n; ++i) x[n + i] = x[(blocks - 1) * n + i] = i % 2 ? T(-0.0) : T(0);
            std::vector<T> singles(x.size());
            for (std::size_t b = 0; b < blocks; ++b) {
                std::vector<T> one(x.begin() + b * n, x.begin() + (b + 1) * n);
                ASSERT_TRUE(ex->execute(one));
                std::copy(one.begin(), one.end(), singles.begin() + b * n);
            }
            std::vector<T> out(x.size());
            ASSERT_TRUE(ex->execute_out_of_place(x, out));
            EXPECT_TRUE(test::same_bits(out, singles));
            auto in_place = x;
            ASSERT_TRUE(ex->execute(in_place));
            EXPECT_TRUE(test::same_bits(in_place, singles));
            EdgeBuffer<T> src(x.size()), dst(x.size());
            std::copy(x.begin(), x.end(), src.span().begin());
            ASSERT_TRUE(ex->execute_out_of_place(src.span(), dst.span()));
            EXPECT_TRUE(test::same_bits(std::vector<T>(dst.span().begin(), dst.span().end()), singles));
            ASSERT_TRUE(ex->execute(src.span()));
            EXPECT_TRUE(test::same_bits(std::vector<T>(src.span().begin(), src.span().end()), singles));
        }
    }
}

// The 64 calls its inner once per block, also inside a lane group: an inner
// error at the second block of a whole or a partial group leaves the blocks
// before it done and it and those after it as they were.
TYPED_TEST(AvxDct3Test, Length64InnerErrorInsideAGroupStopsAtItsBlock) {
    using T = TypeParam;
    constexpr std::size_t L = 32 / sizeof(T);
    const DctError injected = DctError::fft_error("inner failed");
    const auto good = avx64<T>(avx32<T>());
    const std::pair<std::size_t, std::size_t> cases[] = {{2 * L + 1, L + 1}, {3 * L - 1, 2 * L + 1}};
    for (const auto& [blocks, done] : cases) {
        const auto x = test::random_signal<T>(blocks * 64, 23);
        std::vector<T> want = x;
        ASSERT_TRUE(good->execute(want));
        for (bool in_place : {true, false}) {
            SCOPED_TRACE(std::to_string(blocks) + (in_place ? " in place" : " out of place"));
            const auto bad = avx64<T>(test::failing<T>(avx32<T>(), static_cast<int>(done), injected));
            std::vector<T> got = x;
            std::vector<T> dst(x.size(), T(7));
            auto r = in_place ? bad->execute(got) : bad->execute_out_of_place(x, dst);
            ASSERT_FALSE(r);
            EXPECT_EQ(r.error(), injected);
            const std::vector<T>& res = in_place ? got : dst;
            EXPECT_TRUE(test::same_bits(std::vector<T>(res.begin(), res.begin() + done * 64),
                                        std::vector<T>(want.begin(), want.begin() + done * 64)));
            const std::vector<T> untouched = in_place ? x : std::vector<T>(x.size(), T(7));
            EXPECT_TRUE(test::same_bits(std::vector<T>(res.begin() + done * 64, res.end()),
                                        std::vector<T>(untouched.begin() + done * 64, untouched.end())));
        }
    }
}

// Split radix on lengths with only whole groups and with the short tails of
// 8 (and 16 in f32), over planned inner transforms and over inner ones that
// need scratch.
TYPED_TEST(AvxDct3Test, SplitRadix) {
    using T = TypeParam;
    for (std::uint64_t n : {8u, 16u, 32u, 128u, 512u}) {
        SCOPED_TRACE(n);
        const auto half = plan<T>(n / 2);
        const auto quarter = plan<T>(n / 4);
        const auto ex = avx_split<T>(n, half, quarter);
        EXPECT_EQ(ex->length(), n);
        EXPECT_EQ(ex->scratch_length(), n + std::max(half->scratch_length(), quarter->scratch_length()));
        test::check_transform<T>(ex, &test::ref_dct3<T>);
        test::check_argument_errors<T>(ex);
        expect_close<T>(ex, portable_split<T>(n, half, quarter));
        expect_scratch_ignored<T>(ex);
        expect_no_reach_past_the_end<T>(ex);
    }
    // 256 over the split radix of 128: inner scratch in the tail.
    const auto big = avx_split<T>(256, plan<T>(128), plan<T>(64));
    EXPECT_EQ(big->scratch_length(), 256u + plan<T>(128)->scratch_length());
    test::check_transform<T>(big, &test::ref_dct3<T>);
    expect_scratch_ignored<T>(big);

    const DctError injected = DctError::fft_error("inner failed");
    test::check_inner_error_stops<T>(avx_split<T>(64, test::failing<T>(plan<T>(32), 2, injected), plan<T>(16)),
                                     injected);
    test::expect_panic([] { (void)avx_split<T>(64, plan<T>(32), plan<T>(8)); },
                       "assertion `left == right` failed: Invalid DCT was received, quarter size is not multiple "
                       "of half for Split-Radix DCT-III\n  left: 32\n right: 16");
    const std::uint64_t q = std::uint64_t{1} << 61;
    DctResult<ExecutorHandle<T>> r = [&] {
        if constexpr (std::is_same_v<T, double>)
            return make_avx_dct3_split_radixd(4 * q, test::direct_dct2<T>(2 * q), test::direct_dct2<T>(q));
        else return make_avx_dct3_split_radixf(4 * q, test::direct_dct2<T>(2 * q), test::direct_dct2<T>(q));
    }();
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error(), DctError::out_of_memory(q));
}

// Mixed radix: each radix on lengths with whole column groups, a masked
// column pass, both, or neither (m = 1), and with whole and partial groups
// of the recombination.
TYPED_TEST(AvxDct3Test, MixedRadix) {
    using T = TypeParam;
    struct Case {
        std::uint64_t p, m;
    };
    const Case cases[] = {{3, 1}, {3, 11}, {3, 16}, {3, 35}, {5, 1}, {5, 5}, {5, 13}, {5, 64},
                          {7, 1}, {7, 6},  {7, 17}, {9, 1},  {9, 3}, {9, 5}, {9, 9},  {9, 27}};
    for (const Case& c : cases) {
        const std::uint64_t n = c.p * c.m;
        SCOPED_TRACE("radix " + std::to_string(c.p) + " over " + std::to_string(c.m));
        const auto inner = plan<T>(c.m);
        const auto ex = ok(avx_radix<T>(c.p, n, inner));
        EXPECT_EQ(ex->length(), n);
        EXPECT_EQ(ex->scratch_length(), n + inner->scratch_length());
        test::check_transform<T>(ex, &test::ref_dct3<T>);
        test::check_argument_errors<T>(ex);
        expect_close<T>(ex, portable_radix<T>(c.p, inner));
        expect_scratch_ignored<T>(ex);
        expect_no_reach_past_the_end<T>(ex);
    }
    const DctError injected = DctError::fft_error("inner failed");
    for (std::uint64_t p : {3u, 5u, 7u, 9u}) {
        SCOPED_TRACE(p);
        test::check_inner_error_stops<T>(ok(avx_radix<T>(p, 6 * p, test::failing<T>(plan<T>(6), 2, injected))),
                                         injected);
    }
    const std::pair<std::uint64_t, const char*> words[] = {{3, "third"}, {5, "fifth"}, {7, "seventh"}, {9, "ninth"}};
    for (const auto& [p, word] : words)
        test::expect_panic([p] { (void)avx_radix<T>(p, 4 * p, plan<T>(5)); },
                           "assertion `left == right` failed: DCT-III Mixed-Radix-" + std::to_string(p) +
                               " length DCTs must be one " + word + " of DCT-III\n  left: 5\n right: 4");
    auto r = avx_radix<T>(3, 3 * (std::uint64_t{1} << 60), test::direct_dct2<T>(std::uint64_t{1} << 60));
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error(), DctError::out_of_memory(std::uint64_t{1} << 60));
}

// What the planner and the cells build: the vectorised twins on a processor
// with AVX2 and FMA, the portable executors otherwise (the run on a
// processor without them checks that column).
TEST(AvxDct3Choices, PlannerAndCellsByProcessor) {
    struct Row {
        std::uint64_t n;
        const char* portable;
        const char* avx;  // f64; the f32 names end in F
    };
    const Row rows[] = {
        {16, "Dct3Butterfly16", "AvxDct3Butterfly16D"},
        {32, "Dct3Butterfly32", "AvxDct3Butterfly32D"},
        {64, "Dct3Butterfly64(64; Dct3Butterfly32)", "AvxDct3Butterfly64D(64; AvxDct3Butterfly32D)"},
        {128, "Dct3SplitRadix(128; Dct3Butterfly64(64; Dct3Butterfly32), Dct3Butterfly32)",
         "AvxDct3SplitRadixD(128; AvxDct3Butterfly64D(64; AvxDct3Butterfly32D), AvxDct3Butterfly32D)"},
        {33, "Dct3MixedRadix3(33; Dct3Butterfly11)", "AvxDct3MixedRadix3D(33; Dct3Butterfly11)"},
        {25, "Dct3MixedRadixP<5>(25; Dct3Butterfly5)", "AvxDct3MixedRadix5D(25; Dct3Butterfly5)"},
        {42, "Dct3MixedRadixP<7>(42; Dct3Butterfly6)", "AvxDct3MixedRadix7D(42; Dct3Butterfly6)"},
        {27, "Dct3MixedRadixP<9>(27; Dct3Butterfly3)", "AvxDct3MixedRadix9D(27; Dct3Butterfly3)"},
        {243, "Dct3MixedRadixP<9>(243; Dct3MixedRadixP<9>(27; Dct3Butterfly3))",
         "AvxDct3MixedRadix9D(243; AvxDct3MixedRadix9D(27; Dct3Butterfly3))"},
        {11, "Dct3Butterfly11", "Dct3Butterfly11"},
    };
    const bool avx = cpu_has_avx2_fma();
    for (const Row& r : rows) {
        std::string want64 = avx ? r.avx : r.portable;
        std::string want32 = want64;
        if (avx) std::replace(want32.begin(), want32.end(), 'D', 'F');
        // "Dct" keeps its D: only the precision suffixes change.
        for (std::size_t at = want32.find("Fct"); at != std::string::npos; at = want32.find("Fct", at))
            want32[at] = 'D';
        EXPECT_EQ(plan<double>(r.n)->describe(), want64);
        EXPECT_EQ(plan<float>(r.n)->describe(), want32);
    }
    // Plans of a cached length get the cell's executor; the 64 holds the
    // cell of 32.
    EXPECT_EQ(plan<double>(64), *dct3_cached<double>(64));
    EXPECT_EQ(plan<float>(32), *dct3_cached<float>(32));
}

}  // namespace
}  // namespace kelto
