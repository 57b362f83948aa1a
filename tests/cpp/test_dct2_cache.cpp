// The DCT-II cells: which lengths have one, that every request of a length and
// precision shares one executor (also when the first requests race), and that
// the executor each initialiser builds computes the DCT-II of its length with
// the constants it is meant to hold.
#include <gtest/gtest.h>

#include <array>
#include <barrier>
#include <cstdint>
#include <cstring>
#include <memory>
#include <set>
#include <span>
#include <thread>
#include <type_traits>
#include <vector>

#include "butterfly_checks.h"
#include "complex.h"
#include "cpu_features.h"
#include "dct2_cache.h"
#include "reference.h"
#include "sqrt3_half.h"
#include "trig.h"
#include "twiddles.h"
#include "type2/butterfly12.h"
#include "type2/butterfly16.h"
#include "type2/butterfly18.h"
#include "type2/butterfly2.h"
#include "type2/butterfly3.h"
#include "type2/butterfly4.h"
#include "type2/butterfly5.h"
#include "type2/butterfly6.h"
#include "type2/butterfly7.h"
#include "type2/butterfly8.h"
#include "type2/butterfly9.h"

namespace kelto {
namespace {

constexpr std::array<std::uint64_t, 43> kCachedLengths = {2,  3,  4,  5,  6,  7,  8,  9,  10,  11,  12,
                                                          13, 14, 15, 16, 17, 18, 19, 20, 21,  22,  23,
                                                          24, 25, 26, 27, 29, 30, 31, 32, 35,  36,  37,
                                                          42, 48, 49, 64, 81, 128, 216, 243, 256, 512};

// Racing first requests: every thread must receive the one executor. Run first
// in this file so that, as far as this file goes, the cells are still empty.
template <class T>
void race_for(std::uint64_t n) {
    constexpr int kThreads = 16;
    std::vector<const DctExecutor<T>*> seen(kThreads, nullptr);
    std::barrier start(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            start.arrive_and_wait();
            auto h = dct2_cached<T>(n);
            seen[t] = h ? h->get() : nullptr;
        });
    }
    for (auto& th : threads) th.join();
    ASSERT_NE(seen[0], nullptr);
    for (int t = 1; t < kThreads; ++t) EXPECT_EQ(seen[t], seen[0]) << "thread " << t;
    EXPECT_EQ(seen[0]->length(), n);
}

TEST(Dct2Cache, ConcurrentFirstRequestsShareOneExecutor) {
    race_for<double>(7);
    race_for<float>(18);
    race_for<float>(37);
    race_for<double>(512);
}

TEST(Dct2Cache, CellsExistForExactlyTheCachedLengths) {
    const std::set<std::uint64_t> cached(kCachedLengths.begin(), kCachedLengths.end());
    for (std::uint64_t n = 0; n <= 1100; ++n) {
        EXPECT_EQ(is_dct2_cached_length(n), cached.count(n) == 1) << n;
        if (cached.count(n) == 0) {
            EXPECT_FALSE(dct2_cached<float>(n).has_value()) << n;
            EXPECT_FALSE(dct2_cached<double>(n).has_value()) << n;
        }
    }
}

template <class T>
class Dct2CacheTyped : public ::testing::Test {};
using SampleTypes = ::testing::Types<float, double>;
TYPED_TEST_SUITE(Dct2CacheTyped, SampleTypes);

TYPED_TEST(Dct2CacheTyped, EveryRequestSharesTheCellsExecutor) {
    using T = TypeParam;
    for (std::uint64_t n : kCachedLengths) {
        SCOPED_TRACE(n);
        auto a = dct2_cached<T>(n);
        auto b = dct2_cached<T>(n);
        ASSERT_TRUE(a.has_value() && b.has_value());
        EXPECT_EQ(a->get(), b->get());
        EXPECT_EQ((*a)->length(), n);
        // The cell keeps its own reference: dropping every handle handed out
        // leaves the executor alive for the next request.
        const void* addr = a->get();
        const long before = a->use_count();
        a.reset();
        b.reset();
        auto c = dct2_cached<T>(n);
        EXPECT_EQ(c->get(), addr);
        EXPECT_EQ(c->use_count(), before - 1);
    }
    auto f = dct2_cached<float>(8);
    auto d = dct2_cached<double>(8);
    EXPECT_NE(static_cast<const void*>(f->get()), static_cast<const void*>(d->get()));
}

TYPED_TEST(Dct2CacheTyped, CachedExecutorsComputeTheDct2) {
    using T = TypeParam;
    for (std::uint64_t n : kCachedLengths) {
        SCOPED_TRACE(n);
        auto h = dct2_cached<T>(n);
        ASSERT_TRUE(h.has_value());
        // Three blocks in one call.
        const auto x = test::random_signal<T>(3 * n, 5);
        std::vector<T> y = x;
        ASSERT_TRUE((*h)->execute(std::span<T>(y)).has_value());
        for (std::size_t b = 0; b < 3; ++b) {
            std::vector<T> xb(x.begin() + b * n, x.begin() + (b + 1) * n);
            std::vector<T> yb(y.begin() + b * n, y.begin() + (b + 1) * n);
            EXPECT_LE(test::max_rel_error(yb, test::ref_dct2(xb)), test::tolerance<T>(n)) << "block " << b;
        }
    }
}

template <class T>
std::vector<T> transform(const DctExecutor<T>& e, std::vector<T> x) {
    EXPECT_TRUE(e.execute(std::span<T>(x)).has_value());
    return x;
}

// Where a cell holds the portable butterfly, it must give the bits of one
// built with the constants computed as the initialiser is meant to: in T,
// pairs as (cosine, negated sine) of sincospi at the negated fraction, the
// f32 length 16 from the shared sixteen-value table, the f32 length 6 from the
// shared single-precision cos(pi/6).
template <class Butterfly, class T>
void expect_portable_cell(std::uint64_t n, const Butterfly& want, bool has_avx_twin) {
    SCOPED_TRACE(n);
    auto h = dct2_cached<T>(n);
    ASSERT_TRUE(h.has_value());
    const auto* portable = dynamic_cast<const Butterfly*>(h->get());
    if (has_avx_twin && cpu_has_avx2_fma()) {
        if (portable == nullptr) return;  // a vectorised twin serves this processor
    } else {
        ASSERT_NE(portable, nullptr);
    }
    const auto x = test::random_signal<T>(5 * n, 11);
    const auto got = transform<T>(**h, x);
    const auto ref = transform<T>(want, x);
    EXPECT_EQ(std::memcmp(got.data(), ref.data(), got.size() * sizeof(T)), 0);
}

TYPED_TEST(Dct2CacheTyped, InitialisersBuildTheirButterflyWithItsConstants) {
    using T = TypeParam;
    const T c6 = sincospi(T(-1) / T(6)).cos;
    const auto s8 = sincospi(T(-1) / T(8));
    const auto k8 = test::dct2_butterfly8_constants<T>();
    const auto k16 = test::dct2_butterfly16_constants<T>();
    if constexpr (std::is_same_v<T, float>) {
        EXPECT_EQ(make_sqrt3_half_f32(), c6);
    }
    expect_portable_cell<Dct2Butterfly2<T>, T>(2, Dct2Butterfly2<T>(), false);
    expect_portable_cell<Dct2Butterfly3<T>, T>(3, Dct2Butterfly3<T>(c6), true);
    expect_portable_cell<Dct2Butterfly4<T>, T>(4, Dct2Butterfly4<T>(s8.cos, -s8.sin), true);
    expect_portable_cell<Dct2Butterfly5<T>, T>(5, Dct2Butterfly5<T>(), true);
    expect_portable_cell<Dct2Butterfly6<T>, T>(6, Dct2Butterfly6<T>(c6), true);
    expect_portable_cell<Dct2Butterfly7<T>, T>(7, Dct2Butterfly7<T>(), true);
    expect_portable_cell<Dct2Butterfly8<T>, T>(8, Dct2Butterfly8<T>(k8), true);
    expect_portable_cell<Dct2Butterfly9<T>, T>(9, Dct2Butterfly9<T>(), true);
    expect_portable_cell<Dct2Butterfly12<T>, T>(12, Dct2Butterfly12<T>(s8.cos, -s8.sin, c6), true);
    expect_portable_cell<Dct2Butterfly16<T>, T>(16, Dct2Butterfly16<T>(k16), true);
    expect_portable_cell<Dct2Butterfly18<T>, T>(18, Dct2Butterfly18<T>(), false);
}

}  // namespace
}  // namespace kelto
