// The DST-III cells: one row per cached length in `kDst3Rows` (see
// cache_table.h for how rows become cells). No length has a vectorised twin.
#include "dst3_cache.h"

#include <array>
#include <memory>

#include "cache_table.h"
#include "complex.h"
#include "planner.h"
#include "twiddles.h"
#include "type3/dst3_butterfly2.h"
#include "type3/dst3_butterfly3.h"
#include "type3/dst3_butterfly4.h"
#include "type3/dst3_butterfly5.h"
#include "type3/dst3_butterfly8.h"
#include "type3/dst3_butterfly16.h"

namespace kelto {

namespace {

// Pairs (cos pi x, sin pi x) for each x, flattened.
template <class T, std::size_t K>
std::array<T, 2 * K> flat_pairs(const std::array<T, K>& args) {
    // Returns a fresh array of 2K values instead of writing through a pointer, with pair i filling
    // out[2i] and out[2i+1].
    std::array<T, 2 * K> out;
    for (std::size_t i = 0; i < K; ++i) {
        const Complex<T> p = tw<T>(args[i]);
        out[2 * i] = p.re;
        out[2 * i + 1] = p.im;
    }
    return out;
}

template <class T>
ExecutorHandle<T> init_dst3_2() {
    return std::make_shared<const Dst3Butterfly2<T>>();
}

template <class T>
ExecutorHandle<T> init_dst3_3() {
    // Passes cos(pi/6) alone, the same constant the DCT-III length-3 cell uses.
    return std::make_shared<const Dst3Butterfly3<T>>(tw<T>(T(1) / T(6)).re);
}

template <class T>
ExecutorHandle<T> init_dst3_4() {
    const Complex<T> a = tw<T>(T(1) / T(8));
    return std::make_shared<const Dst3Butterfly4<T>>(std::array<T, 2>{a.re, a.im});
}

template <class T>
ExecutorHandle<T> init_dst3_5() {
    const Complex<T> a = tw<T>(T(1) / T(10));
    const Complex<T> b = tw<T>(T(1) / T(5));
    // The sines keep the sign tw gives them, unlike the DCT-III length-5 table, which negates
    // both.
    return std::make_shared<const Dst3Butterfly5<T>>(std::array<T, 4>{a.re, a.im, b.re, b.im});
}

template <class T>
ExecutorHandle<T> init_dst3_8() {
    // Three pairs make six values, namely tw(1/16), tw(3/16) and tw(1/8).
    return std::make_shared<const Dst3Butterfly8<T>>(
        flat_pairs<T, 3>({T(1) / T(16), T(3) / T(16), T(1) / T(8)}));
}

// The three pairs of 1/8 are computed one by one.
template <class T>
ExecutorHandle<T> init_dst3_16() {
    return std::make_shared<const Dst3Butterfly16<T>>(flat_pairs<T, 9>(
        {T(1) / T(32), T(3) / T(32), T(5) / T(32), T(7) / T(32), T(1) / T(8), T(1) / T(8), T(1) / T(16),
         T(3) / T(16), T(1) / T(8)}));
}

template <class T>
constexpr CacheRow<T> kDst3Rows[] = {
    {2, init_dst3_2<T>, nullptr},
    {3, init_dst3_3<T>, nullptr},
    {4, init_dst3_4<T>, nullptr},
    {5, init_dst3_5<T>, nullptr},
    {8, init_dst3_8<T>, nullptr},
    {16, init_dst3_16<T>, nullptr},
};

template <class T>
using Dst3Cache = CacheTable<T, kDst3Rows<T>>;

}  // namespace

bool is_dst3_cached_length(std::uint64_t n) {
    // Answered from the double table, which is enough because the float table has the same rows.
    return Dst3Cache<double>::contains(n);
}

template <class T>
std::optional<ExecutorHandle<T>> dst3_cached(std::uint64_t n) {
    return Dst3Cache<T>::lookup(n);
}

// Only float and double are instantiated, so other element types do not link.
template std::optional<ExecutorHandle<float>> dst3_cached<float>(std::uint64_t n);
template std::optional<ExecutorHandle<double>> dst3_cached<double>(std::uint64_t n);

}  // namespace kelto
