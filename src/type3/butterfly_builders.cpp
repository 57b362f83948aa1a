/*
 * Computes each DCT-III butterfly's constant table in the sample precision and wraps the butterfly
 * in a new const shared handle. Each table is a flat array of (cosine, sine) pairs, written by
 * put, which stores tw(x) as pair p. put_table16 writes the nine pairs shared by every stage that
 * runs the length-16 kernel. Tables whose butterflies expect negative sines negate the im part of
 * tw. Only the length-64 builder takes an argument: the inner length-32 executor, whose check is
 * left to the butterfly's constructor.
 */
#include "type3/butterfly_builders.h"

#include <array>
#include <cstddef>
#include <memory>
#include <span>
#include <type_traits>
#include <utility>

#include "complex.h"
#include "twiddles.h"
#include "type3/butterfly21.h"
#include "type3/butterfly24.h"
#include "type3/butterfly26.h"
#include "type3/butterfly28.h"
#include "type3/butterfly30.h"
#include "type3/butterfly32.h"
#include "type3/butterfly35.h"
#include "type3/butterfly36.h"
#include "type3/butterfly64.h"

namespace kelto {

namespace {

// Stores tw(x) = (cos pi x, sin pi x) as pair p of `out`.
template <class T, std::size_t M>
void put(std::array<T, M>& out, std::size_t p, T x) {
    // Pair p occupies entries 2p and 2p+1, so a table of M values holds M/2 pairs.
    const Complex<T> c = tw<T>(x);
    out[2 * p] = c.re;
    out[2 * p + 1] = c.im;
}

template <class T>
T sqrt3_half() {
    // cos(pi/6) = sqrt(3)/2, taken from the same routine as the tables instead of a literal.
    return tw<T>(T(1) / T(6)).re;
}

// The nine pairs shared by the length-16 stages, in the order the kernel
// reads them: 1/32, 3/32, 5/32, 7/32, 1/8, 1/8, 1/16, 3/16, 1/8, each from its
// own call, starting at pair `first`.
template <class T, std::size_t M>
void put_table16(std::array<T, M>& out, std::size_t first) {
    // 1/8 appears three times because the kernel reads it at pairs 4, 5 and 8; each slot gets its
    // own tw call.
    const T args[9] = {T(1) / T(32), T(3) / T(32), T(5) / T(32), T(7) / T(32), T(1) / T(8),
                       T(1) / T(8),  T(1) / T(16), T(3) / T(16), T(1) / T(8)};
    for (std::size_t i = 0; i < 9; ++i) put(out, first + i, args[i]);
}

}  // namespace

template <class T>
ExecutorHandle<T> make_dct3_butterfly21() {
    const T r3 = sqrt3_half<T>();
    std::array<T, 6> t;
    // Pairs 0..2 hold (cos, sin) of pi m/14 for m = 1..3, the layout of the length-7 table; r3
    // goes to the constructor separately.
    put(t, 0, T(1) / T(14));
    put(t, 1, T(1) / T(7));
    put(t, 2, T(3) / T(14));
    return std::make_shared<const Dct3Butterfly21<T>>(t, r3);
}

template <class T>
ExecutorHandle<T> make_dct3_butterfly24() {
    const T r3 = sqrt3_half<T>();
    std::array<T, 6> t;
    // Pair 2 is computed first, but the layout stays pairs 0, 1, 2 = tw(1/16), tw(3/16), tw(1/8),
    // as in the length-8 table.
    put(t, 2, T(1) / T(8));
    put(t, 0, T(1) / T(16));
    put(t, 1, T(3) / T(16));
    return std::make_shared<const Dct3Butterfly24<T>>(t, r3);
}

template <class T>
ExecutorHandle<T> make_dct3_butterfly26() {
    std::array<T, 12> t;
    // For float the six pairs come from make_twiddles13 and are copied as re, im.
    if constexpr (std::is_same_v<T, float>) {
        std::array<Complex<float>, 6> pairs;
        make_twiddles13(std::span<Complex<float>, 6>(pairs));
        for (std::size_t i = 0; i < 6; ++i) {
            t[2 * i] = pairs[i].re;
            t[2 * i + 1] = pairs[i].im;
        }
    } else {
        // For double pair k-1 is tw(k/26), k = 1..6; for example, pair 0 is (cos pi/26, sin pi/26)
        // and pair 5 is (cos 6pi/26, sin 6pi/26).
        for (std::size_t k = 1; k <= 6; ++k) put(t, k - 1, T(k) / T(26));
    }
    return std::make_shared<const Dct3Butterfly26<T>>(t);
}

template <class T>
ExecutorHandle<T> make_dct3_butterfly28() {
    std::array<T, 8> t;
    // Pair 0 is tw(1/8), the length-4 constant, followed by the three length-7 pairs at pairs
    // 1..3.
    put(t, 0, T(1) / T(8));
    put(t, 1, T(1) / T(14));
    put(t, 2, T(1) / T(7));
    put(t, 3, T(3) / T(14));
    return std::make_shared<const Dct3Butterfly28<T>>(t);
}

// The sines stay as the routine returns them for -1/10 and -1/5: negative.
template <class T>
ExecutorHandle<T> make_dct3_butterfly30() {
    const Complex<T> a = tw<T>(T(1) / T(10));
    const Complex<T> b = tw<T>(T(1) / T(5));
    const T r3 = sqrt3_half<T>();
    // Order is cos pi/10, -sin pi/10, cos pi/5, -sin pi/5, the length-5 layout; negating im gives
    // the negative sines.
    return std::make_shared<const Dct3Butterfly30<T>>(std::array<T, 4>{a.re, -a.im, b.re, -b.im}, r3);
}

template <class T>
ExecutorHandle<T> make_dct3_butterfly32() {
    std::array<T, 40> t;
    // p = 0..7 gives 1/64, 3/64, ..., 15/64 in entries 0..15. Pairs 8..10 put the length-8 table
    // at entry 16, and the length-16 table at pair 11 fills entries 22..39, matching the t + 16
    // and t + 22 offsets the length-32 kernel reads.
    for (std::size_t p = 0; p < 8; ++p) put(t, p, T(2 * p + 1) / T(64));
    put(t, 8, T(1) / T(16));
    put(t, 9, T(3) / T(16));
    put(t, 10, T(1) / T(8));
    put_table16(t, 11);
    return std::make_shared<const Dct3Butterfly32<T>>(t);
}

// The length-5 constants keep their sines negative, the length-7 ones positive.
template <class T>
ExecutorHandle<T> make_dct3_butterfly35() {
    // Entries 0..3 hold the length-5 constants and entries 4..9 hold the three length-7 pairs,
    // built in their own array and then copied.
    std::array<T, 10> t;
    const Complex<T> a = tw<T>(T(1) / T(10));
    const Complex<T> b = tw<T>(T(1) / T(5));
    t[0] = a.re;
    t[1] = -a.im;
    t[2] = b.re;
    t[3] = -b.im;
    std::array<T, 6> seven;
    put(seven, 0, T(1) / T(14));
    put(seven, 1, T(1) / T(7));
    put(seven, 2, T(3) / T(14));
    for (std::size_t i = 0; i < 6; ++i) t[4 + i] = seven[i];
    return std::make_shared<const Dct3Butterfly35<T>>(t);
}

// Calls in the order 1/8, 1/18, 1/9, 1/6, 2/9; cos(pi/6) is stored last.
template <class T>
ExecutorHandle<T> make_dct3_butterfly36() {
    std::array<T, 8> pairs;
    put(pairs, 0, T(1) / T(8));
    put(pairs, 1, T(1) / T(18));
    put(pairs, 2, T(1) / T(9));
    // r3 is computed between the pair calls and stored at t[8], after the four pairs that fill
    // t[0..7].
    const T r3 = sqrt3_half<T>();
    put(pairs, 3, T(2) / T(9));
    std::array<T, 9> t;
    for (std::size_t i = 0; i < 8; ++i) t[i] = pairs[i];
    t[8] = r3;
    return std::make_shared<const Dct3Butterfly36<T>>(t);
}

template <class T>
ExecutorHandle<T> make_dct3_butterfly64(ExecutorHandle<T> inner) {
    std::array<T, 50> t;
    // The length-16 table at pair 16 fills entries 32..49, and the rotation pairs 0..15 (1/128,
    // 3/128, ..., 31/128) fill entries 0..31. The two ranges are disjoint, so the order of the
    // calls does not affect the table.
    put_table16(t, 16);
    for (std::size_t p = 0; p < 16; ++p) put(t, p, T(2 * p + 1) / T(128));
    return std::make_shared<const Dct3Butterfly64<T>>(std::move(inner), t);
}

// Instantiates every builder for both float and double through one list of declarations.
#define KELTO_DCT3_BUILDERS(T)                                                  \
    template ExecutorHandle<T> make_dct3_butterfly21<T>();                      \
    template ExecutorHandle<T> make_dct3_butterfly24<T>();                      \
    template ExecutorHandle<T> make_dct3_butterfly26<T>();                      \
    template ExecutorHandle<T> make_dct3_butterfly28<T>();                      \
    template ExecutorHandle<T> make_dct3_butterfly30<T>();                      \
    template ExecutorHandle<T> make_dct3_butterfly32<T>();                      \
    template ExecutorHandle<T> make_dct3_butterfly35<T>();                      \
    template ExecutorHandle<T> make_dct3_butterfly36<T>();                      \
    template ExecutorHandle<T> make_dct3_butterfly64<T>(ExecutorHandle<T> inner);
KELTO_DCT3_BUILDERS(float)
KELTO_DCT3_BUILDERS(double)
#undef KELTO_DCT3_BUILDERS

}  // namespace kelto
