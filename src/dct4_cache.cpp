// The DCT-IV cells: one row per cached length in `kDct4Rows` (see
// cache_table.h for how rows become cells).
#include "dct4_cache.h"

#include <memory>
#include <string>
#include <type_traits>

#include "cache_table.h"
#include "error.h"
#include "panic.h"
#include "pending.h"
#include "planner.h"
#include "type4/butterfly_even.h"
#include "type4/butterfly_odd.h"
#include "type4/butterfly_pow2.h"

namespace kelto {

namespace {

// Lengths whose fixed-length executor is not built yet get the FFT-based
// DCT-IV. A cell cannot report an error, so a failure here is an internal stop.
template <class T>
ExecutorHandle<T> build_via_fft(std::uint64_t n) {
    auto plan = plan_pending_via_fft<T>(TransformKind::Dct4, n);
    if (!plan) panic("building the DCT-IV executor of length " + std::to_string(n) + " failed: " +
                     dct_error_debug(plan.error()));
    return std::move(*plan);
}

template <class T, std::size_t N>
ExecutorHandle<T> init_odd() {
    return std::make_shared<const Dct4ButterflyOdd<T, N>>();
}

template <class T>
ExecutorHandle<T> init_dct4_1() { return init_odd<T, 1>(); }
template <class T>
ExecutorHandle<T> init_dct4_3() { return init_odd<T, 3>(); }
template <class T>
ExecutorHandle<T> init_dct4_5() { return init_odd<T, 5>(); }
template <class T>
ExecutorHandle<T> init_dct4_7() { return init_odd<T, 7>(); }
template <class T>
ExecutorHandle<T> init_dct4_9() { return init_odd<T, 9>(); }
template <class T>
ExecutorHandle<T> init_dct4_11() { return init_odd<T, 11>(); }
template <class T>
ExecutorHandle<T> init_dct4_13() { return init_odd<T, 13>(); }

template <class T>
ExecutorHandle<T> init_dct4_2() {
    return std::make_shared<const Dct4Butterfly2<T>>(make_dct4_butterfly2_twiddles<T>());
}
template <class T>
ExecutorHandle<T> init_dct4_4() {
    return std::make_shared<const Dct4Butterfly4<T>>(make_dct4_pow2_twiddles<T, 4, 4>());
}
template <class T>
ExecutorHandle<T> init_dct4_8() {
    return std::make_shared<const Dct4Butterfly8<T>>(make_dct4_pow2_twiddles<T, 8, 10>());
}
template <class T>
ExecutorHandle<T> init_dct4_16() {
    return std::make_shared<const Dct4Butterfly16<T>>(make_dct4_pow2_twiddles<T, 16, 22>());
}

template <class T>
ExecutorHandle<T> init_dct4_6() {
    return std::make_shared<const Dct4Butterfly6<T>>(make_dct4_even_twiddles<T, 6, 7>());
}
template <class T>
ExecutorHandle<T> init_dct4_10() {
    return std::make_shared<const Dct4Butterfly10<T>>(make_dct4_even_twiddles<T, 10, 10>());
}
template <class T>
ExecutorHandle<T> init_dct4_12() {
    return std::make_shared<const Dct4Butterfly12<T>>(make_dct4_even_twiddles<T, 12, 13>());
}
template <class T>
ExecutorHandle<T> init_dct4_14() {
    return std::make_shared<const Dct4Butterfly14<T>>(make_dct4_even_twiddles<T, 14, 14>());
}

// Cells whose fixed-length executor has not landed yet.
template <class T, std::uint64_t N>
ExecutorHandle<T> init_via_fft() {
    return build_via_fft<T>(N);
}

template <class T>
constexpr CacheRow<T> kDct4Rows[] = {
    {1, init_dct4_1<T>, nullptr},
    {2, init_dct4_2<T>, nullptr},
    {3, init_dct4_3<T>, nullptr},
    {4, init_dct4_4<T>, nullptr},
    {5, init_dct4_5<T>, nullptr},
    {6, init_dct4_6<T>, nullptr},
    {7, init_dct4_7<T>, nullptr},
    {8, init_dct4_8<T>, nullptr},
    {9, init_dct4_9<T>, nullptr},
    {10, init_dct4_10<T>, nullptr},
    {11, init_dct4_11<T>, nullptr},
    {12, init_dct4_12<T>, nullptr},
    {13, init_dct4_13<T>, nullptr},
    {14, init_dct4_14<T>, nullptr},
    {16, init_dct4_16<T>, nullptr},
    {17, init_via_fft<T, 17>, nullptr},
    {18, init_via_fft<T, 18>, nullptr},
    {19, init_via_fft<T, 19>, nullptr},
    {20, init_via_fft<T, 20>, nullptr},
    {22, init_via_fft<T, 22>, nullptr},
    {23, init_via_fft<T, 23>, nullptr},
    {24, init_via_fft<T, 24>, nullptr},
    {26, init_via_fft<T, 26>, nullptr},
    {27, init_via_fft<T, 27>, nullptr},
    {28, init_via_fft<T, 28>, nullptr},
    {29, init_via_fft<T, 29>, nullptr},
    {30, init_via_fft<T, 30>, nullptr},
    {32, init_via_fft<T, 32>, nullptr},
};

template <class T>
using Dct4Cache = CacheTable<T, kDct4Rows<T>>;

}  // namespace

bool is_dct4_cached_length(std::uint64_t n) {
    return Dct4Cache<double>::contains(n);
}

template <class T>
std::optional<ExecutorHandle<T>> dct4_cached(std::uint64_t n) {
    return Dct4Cache<T>::lookup(n);
}

template std::optional<ExecutorHandle<float>> dct4_cached<float>(std::uint64_t n);
template std::optional<ExecutorHandle<double>> dct4_cached<double>(std::uint64_t n);

}  // namespace kelto
