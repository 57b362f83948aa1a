// The DCT-III cells: one row per cached length in `kDct3Rows` (see
// cache_table.h for how rows become cells).
#include "dct3_cache.h"

#include <array>
#include <memory>
#include <span>
#include <type_traits>

#include "cache_table.h"
#include "complex.h"
#include "twiddles.h"
#include "type3/butterfly16.h"
#include "type3/butterfly2.h"
#include "type3/butterfly3.h"
#include "type3/butterfly4.h"
#include "type3/butterfly5.h"
#include "type3/butterfly6.h"
#include "type3/butterfly15.h"
#include "type3/butterfly7.h"
#include "type3/butterfly10.h"
#include "type3/butterfly11.h"
#include "type3/butterfly12.h"
#include "type3/butterfly14.h"
#include "type3/butterfly18.h"
#include "type3/butterfly20.h"
#include "type3/butterfly13.h"
#include "type3/butterfly8.h"
#include "type3/butterfly9.h"
#include "type3/butterfly_builders.h"

namespace kelto {

namespace {

// Appends the pairs tw(x) for each x, cosine first.
template <class T, std::size_t M>
void put_pairs(T* out, const std::array<T, M>& args) {
    // Writes 2*M values, with pair i going to out[2i] and out[2i+1], so out must have room for 2*M
    // elements. With M = 3 it fills out[0] through out[5].
    for (std::size_t i = 0; i < M; ++i) {
        const Complex<T> p = tw<T>(args[i]);
        out[2 * i] = p.re;
        out[2 * i + 1] = p.im;
    }
}

template <class T>
ExecutorHandle<T> init_dct3_2() {
    // Length 2 needs no constants, so its butterfly is built without any.
    return std::make_shared<const Dct3Butterfly2<T>>();
}

template <class T>
ExecutorHandle<T> init_dct3_3() {
    // The only constant for length 3 is the real part of tw(1/6), that is cos(pi/6), about 0.866.
    return std::make_shared<const Dct3Butterfly3<T>>(tw<T>(T(1) / T(6)).re);
}

template <class T>
ExecutorHandle<T> init_dct3_4() {
    std::array<T, 2> k;
    // The template count sets how many pairs are read, and k has 2 * 1 slots for the single
    // tw(1/8) pair.
    put_pairs<T, 1>(k.data(), {T(1) / T(8)});
    return std::make_shared<const Dct3Butterfly4<T>>(k);
}

template <class T>
ExecutorHandle<T> init_dct3_8() {
    std::array<T, 6> k;
    // Layout is k[0..1] = tw(1/16), k[2..3] = tw(3/16) and k[4..5] = tw(1/8), which fills all six
    // slots of k.
    put_pairs<T, 3>(k.data(), {T(1) / T(16), T(3) / T(16), T(1) / T(8)});
    return std::make_shared<const Dct3Butterfly8<T>>(k);
}

// The pairs of 1/18, 1/9 and 2/9, then cos(pi/6) alone (its sincospi call
// comes before that of 2/9; the calls are independent).
template <class T>
ExecutorHandle<T> init_dct3_9() {
    std::array<T, 7> k;
    put_pairs<T, 2>(k.data(), {T(1) / T(18), T(1) / T(9)});
    k[6] = tw<T>(T(1) / T(6)).re;
    // Offset 4 puts the 2/9 pair in k[4] and k[5], between the two pairs already in k[0..3] and
    // the lone cosine already in k[6].
    put_pairs<T, 1>(k.data() + 4, {T(2) / T(9)});
    return std::make_shared<const Dct3Butterfly9<T>>(k);
}

// cj(1/10), cj(1/5): the sines stay negative, as the length-5 kernel expects.
template <class T>
ExecutorHandle<T> init_dct3_5() {
    const Complex<T> a = tw<T>(T(1) / T(10));
    const Complex<T> b = tw<T>(T(1) / T(5));
    // Both sine parts are negated, while the length-4 and length-8 tables keep theirs as tw
    // returns them.
    return std::make_shared<const Dct3Butterfly5<T>>(std::array<T, 4>{a.re, -a.im, b.re, -b.im});
}

template <class T>
ExecutorHandle<T> init_dct3_6() {
    return std::make_shared<const Dct3Butterfly6<T>>(tw<T>(T(1) / T(6)).re);
}

// cos(pi/6) is computed first; it sits after the length-5 table.
template <class T>
ExecutorHandle<T> init_dct3_15() {
    const T c6 = tw<T>(T(1) / T(6)).re;
    const Complex<T> a = tw<T>(T(1) / T(10));
    const Complex<T> b = tw<T>(T(1) / T(5));
    // The cosine is passed as a separate argument rather than as a fifth table entry.
    return std::make_shared<const Dct3Butterfly15<T>>(std::array<T, 4>{a.re, -a.im, b.re, -b.im}, c6);
}

template <class T>
std::array<T, 4> five_table() {
    const Complex<T> a = tw<T>(T(1) / T(10));
    const Complex<T> b = tw<T>(T(1) / T(5));
    return {a.re, -a.im, b.re, -b.im};
}

template <class T>
std::array<T, 2> four_table() {
    const Complex<T> a = tw<T>(T(1) / T(8));
    return {a.re, a.im};
}

template <class T>
std::array<T, 6> seven_table() {
    // Holds tw(1/14), tw(1/7) and tw(3/14) in that order, the same layout init_dct3_7 builds, and
    // length 14 uses it.
    std::array<T, 6> k;
    put_pairs<T, 3>(k.data(), {T(1) / T(14), T(1) / T(7), T(3) / T(14)});
    return k;
}

template <class T>
std::array<T, 7> nine_table() {
    // Uses the same seven-slot layout as init_dct3_9, with three pairs in k[0..5] and cos(pi/6) in
    // k[6]. Length 18 uses it.
    std::array<T, 7> k;
    put_pairs<T, 2>(k.data(), {T(1) / T(18), T(1) / T(9)});
    k[6] = tw<T>(T(1) / T(6)).re;
    put_pairs<T, 1>(k.data() + 4, {T(2) / T(9)});
    return k;
}

template <class T>
ExecutorHandle<T> init_dct3_10() {
    return std::make_shared<const Dct3Butterfly10<T>>(five_table<T>());
}

template <class T>
ExecutorHandle<T> init_dct3_12() {
    const std::array<T, 2> four = four_table<T>();
    // Length 12 takes the length-4 pair plus cos(pi/6).
    return std::make_shared<const Dct3Butterfly12<T>>(four, tw<T>(T(1) / T(6)).re);
}

template <class T>
ExecutorHandle<T> init_dct3_14() {
    return std::make_shared<const Dct3Butterfly14<T>>(seven_table<T>());
}

template <class T>
ExecutorHandle<T> init_dct3_18() {
    return std::make_shared<const Dct3Butterfly18<T>>(nine_table<T>());
}

template <class T>
ExecutorHandle<T> init_dct3_20() {
    const std::array<T, 4> five = five_table<T>();
    // Length 20 combines the length-5 table and the length-4 pair, passed in that order.
    return std::make_shared<const Dct3Butterfly20<T>>(five, four_table<T>());
}

template <class T>
ExecutorHandle<T> init_dct3_7() {
    std::array<T, 6> k;
    put_pairs<T, 3>(k.data(), {T(1) / T(14), T(1) / T(7), T(3) / T(14)});
    return std::make_shared<const Dct3Butterfly7<T>>(k);
}

template <class T>
ExecutorHandle<T> init_dct3_11() {
    std::array<T, 10> k;
    // The angles j/22 for j = 1 to 5 give ten values, from tw(1/22) in k[0..1] up to tw(5/22) in
    // k[8..9].
    put_pairs<T, 5>(k.data(), {T(1) / T(22), T(2) / T(22), T(3) / T(22), T(4) / T(22), T(5) / T(22)});
    return std::make_shared<const Dct3Butterfly11<T>>(k);
}

template <class T>
ExecutorHandle<T> init_dct3_13() {
    std::array<T, 12> k;
    // Only float takes its six pairs from make_twiddles13. They are copied re then im into the
    // same 12-slot layout that the put_pairs branch writes for other types from the angles j/26, j
    // = 1 to 6.
    if constexpr (std::is_same_v<T, float>) {
        std::array<Complex<float>, 6> pairs;
        make_twiddles13(std::span<Complex<float>, 6>(pairs));
        for (std::size_t i = 0; i < 6; ++i) {
            k[2 * i] = pairs[i].re;
            k[2 * i + 1] = pairs[i].im;
        }
    } else {
        put_pairs<T, 6>(k.data(), {T(1) / T(26), T(2) / T(26), T(3) / T(26), T(4) / T(26), T(5) / T(26),
                                   T(6) / T(26)});
    }
    return std::make_shared<const Dct3Butterfly13<T>>(k);
}

// tw(1/32), tw(3/32), tw(5/32), tw(7/32), tw(1/8), tw(1/8), tw(1/16),
// tw(3/16), tw(1/8): the three pairs of 1/8 are computed one by one.
template <class T>
std::array<T, 18> dct3_table16() {
    std::array<T, 18> k;
    // Nine angles give eighteen values, and tw(1/8) lands in k[8..9], k[10..11] and k[16..17].
    put_pairs<T, 9>(k.data(), {T(1) / T(32), T(3) / T(32), T(5) / T(32), T(7) / T(32), T(1) / T(8), T(1) / T(8),
                               T(1) / T(16), T(3) / T(16), T(1) / T(8)});
    return k;
}

template <class T>
ExecutorHandle<T> init_dct3_16() {
    const std::array<T, 18> k = dct3_table16<T>();
    return std::make_shared<const Dct3Butterfly16<T>>(k);
}

// Length 64 keeps the executor of the length-32 cell as its inner transform,
// filling that cell first when it is still empty.
template <class T>
ExecutorHandle<T> init_dct3_64() {
    // Dereferencing the optional relies on length 32 having a row in kDct3Rows. Because the same T
    // is used, a float length-64 cell pulls in the float length-32 cell.
    return make_dct3_butterfly64<T>(*dct3_cached<T>(32));
}

template <class T>
constexpr CacheRow<T> kDct3Rows[] = {
    {2, init_dct3_2<T>, nullptr},
    {3, init_dct3_3<T>, nullptr},
    {4, init_dct3_4<T>, nullptr},
    {5, init_dct3_5<T>, nullptr},
    {6, init_dct3_6<T>, nullptr},
    {7, init_dct3_7<T>, nullptr},
    {8, init_dct3_8<T>, nullptr},
    {9, init_dct3_9<T>, nullptr},
    {10, init_dct3_10<T>, nullptr},
    {11, init_dct3_11<T>, nullptr},
    {12, init_dct3_12<T>, nullptr},
    {13, init_dct3_13<T>, nullptr},
    {14, init_dct3_14<T>, nullptr},
    {15, init_dct3_15<T>, nullptr},
    {16, init_dct3_16<T>, nullptr},
    {18, init_dct3_18<T>, nullptr},
    {20, init_dct3_20<T>, nullptr},
    {21, make_dct3_butterfly21<T>, nullptr},
    {24, make_dct3_butterfly24<T>, nullptr},
    {26, make_dct3_butterfly26<T>, nullptr},
    {28, make_dct3_butterfly28<T>, nullptr},
    {30, make_dct3_butterfly30<T>, nullptr},
    {32, make_dct3_butterfly32<T>, nullptr},
    {35, make_dct3_butterfly35<T>, nullptr},
    {36, make_dct3_butterfly36<T>, nullptr},
    {64, init_dct3_64<T>, nullptr},
};

template <class T>
using Dct3Cache = CacheTable<T, kDct3Rows<T>>;

}  // namespace

bool is_dct3_cached_length(std::uint64_t n) {
    // The set of lengths is the same for float and double, since both come from kDct3Rows, so the
    // double table answers for either.
    return Dct3Cache<double>::contains(n);
}

template <class T>
std::optional<ExecutorHandle<T>> dct3_cached(std::uint64_t n) {
    // Returns the table's answer as it is, which is an empty optional for any length without a
    // row.
    return Dct3Cache<T>::lookup(n);
}

// Only float and double are instantiated here, so other element types have no definition to link
// against.
template std::optional<ExecutorHandle<float>> dct3_cached<float>(std::uint64_t n);
template std::optional<ExecutorHandle<double>> dct3_cached<double>(std::uint64_t n);

}  // namespace kelto
