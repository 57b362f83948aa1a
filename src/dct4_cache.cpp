// The DCT-IV cells: one row per cached length in `kDct4Rows` (see
// cache_table.h for how rows become cells).
#include "dct4_cache.h"

#include <memory>

#include "cache_table.h"
#include "type4/butterfly17.h"
#include "type4/butterfly19.h"
#include "type4/butterfly23.h"
#include "type4/butterfly26.h"
#include "type4/butterfly27.h"
#include "type4/butterfly29.h"
#include "type4/butterfly30.h"
#include "type4/butterfly_even.h"
#include "type4/butterfly_odd.h"
#include "type4/butterfly_pow2.h"

namespace kelto {

namespace {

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
    // Length 2 has its own twiddle builder rather than the power-of-two one used for 4, 8 and 16.
    return std::make_shared<const Dct4Butterfly2<T>>(make_dct4_butterfly2_twiddles<T>());
}
template <class T>
ExecutorHandle<T> init_dct4_4() {
    // The second template count is 4 here, and 10 and 22 for lengths 8 and 16. It does not follow
    // from the length, so each row gives it explicitly.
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
    // The lengths built with make_dct4_even_twiddles are 6 to 32 here. Their second count equals
    // the length for 10, 14, 18, 20, 22 and 28, but differs for 6 (7), 12 (13), 24 (27) and 32
    // (48).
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

template <class T>
ExecutorHandle<T> init_dct4_18() {
    return std::make_shared<const Dct4Butterfly18<T>>(make_dct4_even_twiddles<T, 18, 18>());
}
template <class T>
ExecutorHandle<T> init_dct4_20() {
    return std::make_shared<const Dct4Butterfly20<T>>(make_dct4_even_twiddles<T, 20, 20>());
}
template <class T>
ExecutorHandle<T> init_dct4_22() {
    return std::make_shared<const Dct4Butterfly22<T>>(make_dct4_even_twiddles<T, 22, 22>());
}
template <class T>
ExecutorHandle<T> init_dct4_24() {
    return std::make_shared<const Dct4Butterfly24<T>>(make_dct4_even_twiddles<T, 24, 27>());
}
template <class T>
ExecutorHandle<T> init_dct4_28() {
    return std::make_shared<const Dct4Butterfly28<T>>(make_dct4_even_twiddles<T, 28, 28>());
}
template <class T>
ExecutorHandle<T> init_dct4_32() {
    // Length 32 uses the even builder, while 4, 8 and 16 use the power-of-two builder.
    return std::make_shared<const Dct4Butterfly32<T>>(make_dct4_even_twiddles<T, 32, 48>());
}

template <class T>
ExecutorHandle<T> init_dct4_17() { return std::make_shared<const Dct4Butterfly17<T>>(); }
template <class T>
ExecutorHandle<T> init_dct4_19() { return std::make_shared<const Dct4Butterfly19<T>>(); }
template <class T>
ExecutorHandle<T> init_dct4_23() { return std::make_shared<const Dct4Butterfly23<T>>(); }
template <class T>
ExecutorHandle<T> init_dct4_29() { return std::make_shared<const Dct4Butterfly29<T>>(); }

template <class T>
ExecutorHandle<T> init_dct4_26() {
    // Lengths 26, 27 and 30 each have a builder of their own for their twiddles.
    return std::make_shared<const Dct4Butterfly26<T>>(make_dct4_butterfly26_twiddles<T>());
}
template <class T>
ExecutorHandle<T> init_dct4_27() {
    return std::make_shared<const Dct4Butterfly27<T>>(make_dct4_butterfly27_twiddles<T>());
}
template <class T>
ExecutorHandle<T> init_dct4_30() {
    return std::make_shared<const Dct4Butterfly30<T>>(make_dct4_butterfly30_twiddles<T>());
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
    {17, init_dct4_17<T>, nullptr},
    {18, init_dct4_18<T>, nullptr},
    {19, init_dct4_19<T>, nullptr},
    {20, init_dct4_20<T>, nullptr},
    {22, init_dct4_22<T>, nullptr},
    {23, init_dct4_23<T>, nullptr},
    {24, init_dct4_24<T>, nullptr},
    {26, init_dct4_26<T>, nullptr},
    {27, init_dct4_27<T>, nullptr},
    {28, init_dct4_28<T>, nullptr},
    {29, init_dct4_29<T>, nullptr},
    {30, init_dct4_30<T>, nullptr},
    {32, init_dct4_32<T>, nullptr},
};

template <class T>
using Dct4Cache = CacheTable<T, kDct4Rows<T>>;

}  // namespace

bool is_dct4_cached_length(std::uint64_t n) {
    // Asks the double table, which is enough because float has the same lengths, both coming from
    // kDct4Rows.
    return Dct4Cache<double>::contains(n);
}

template <class T>
std::optional<ExecutorHandle<T>> dct4_cached(std::uint64_t n) {
    // Gives an empty optional when n has no row, and otherwise the cell's executor, built on first
    // use.
    return Dct4Cache<T>::lookup(n);
}

// Only float and double are instantiated.
template std::optional<ExecutorHandle<float>> dct4_cached<float>(std::uint64_t n);
template std::optional<ExecutorHandle<double>> dct4_cached<double>(std::uint64_t n);

}  // namespace kelto
