// The DCT-II cells: one row per cached length in `kDct2Rows` (see
// cache_table.h for how rows become cells).
#include "dct2_cache.h"

#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <type_traits>

#include "avx/avx_twiddles.h"
#include "avx/type2/butterflies.h"
#include "avx/type2/long_butterflies.h"
#include "cache_table.h"
#include "panic.h"
#include "complex.h"
#include "error.h"
#include "panic.h"
#include "planner.h"
#include "sqrt3_half.h"
#include "twiddles.h"
#include "type2/butterfly10.h"
#include "type2/butterfly11.h"
#include "type2/butterfly12.h"
#include "type2/butterfly13.h"
#include "type2/butterfly14.h"
#include "type2/butterfly15.h"
#include "type2/butterfly16.h"
#include "type2/butterfly17.h"
#include "type2/butterfly18.h"
#include "type2/butterfly19.h"
#include "type2/butterfly216.h"
#include "type2/butterfly243.h"
#include "type2/butterfly2.h"
#include "type2/butterfly20.h"
#include "type2/butterfly21.h"
#include "type2/butterfly22.h"
#include "type2/butterfly23.h"
#include "type2/butterfly24.h"
#include "type2/butterfly25.h"
#include "type2/butterfly26.h"
#include "type2/butterfly27.h"
#include "type2/butterfly29.h"
#include "type2/butterfly3.h"
#include "type2/butterfly30.h"
#include "type2/butterfly31.h"
#include "type2/butterfly32.h"
#include "type2/butterfly35.h"
#include "type2/butterfly36.h"
#include "type2/butterfly37.h"
#include "type2/butterfly4.h"
#include "type2/butterfly42.h"
#include "type2/butterfly48.h"
#include "type2/butterfly49.h"
#include "type2/butterfly5.h"
#include "type2/butterfly6.h"
#include "type2/butterfly64.h"
#include "type2/butterfly7.h"
#include "type2/butterfly8.h"
#include "type2/butterfly81.h"
#include "type2/butterfly9.h"
#include "type2/split_radix_butterfly.h"

namespace kelto {

namespace {

// cos(pi/6): the cosine of sincospi(-1/6) in T.
template <class T>
T cos_pi_6() {
    // Dividing in T makes the argument the T nearest to 1/6, so each precision takes its constant
    // from its own argument rather than from the other's.
    return tw<T>(T(1) / T(6)).re;
}

template <class T>
ExecutorHandle<T> init_dct2_2() {
    // Each call builds a new executor; the cache cell that calls it keeps the only long-lived
    // reference.
    return std::make_shared<const Dct2Butterfly2<T>>();
}

template <class T>
ExecutorHandle<T> init_dct2_3() {
    const T c6 = cos_pi_6<T>();
    // avx_dct2_3 computes c6 the same way, so the portable and vectorised length-3 rows hold equal
    // constants.
    return std::make_shared<const Dct2Butterfly3<T>>(c6);
}

template <class T>
ExecutorHandle<T> init_dct2_4() {
    // The .re and .im of the 1/8 pair go in that order; init_dct2_12, avx_dct2_4 and avx_dct2_12
    // pass the same pair the same way.
    const Complex<T> t = tw<T>(T(1) / T(8));
    return std::make_shared<const Dct2Butterfly4<T>>(t.re, t.im);
}

template <class T>
ExecutorHandle<T> init_dct2_5() {
    return std::make_shared<const Dct2Butterfly5<T>>();
}

template <class T>
ExecutorHandle<T> init_dct2_6() {
    T c6;
    // Only f32 takes the shared sqrt(3)/2 helper here; avx_dct2_6 uses cos_pi_6 in both
    // precisions, so in f32 the two length-6 rows get their constant from different routines.
    if constexpr (std::is_same_v<T, float>)
        c6 = make_sqrt3_half_f32();
    else
        c6 = cos_pi_6<T>();
    return std::make_shared<const Dct2Butterfly6<T>>(c6);
}

template <class T>
ExecutorHandle<T> init_dct2_7() {
    return std::make_shared<const Dct2Butterfly7<T>>();
}

template <class T>
ExecutorHandle<T> init_dct2_8() {
    // The six constants are the (cos, sin) pairs of 1/8, 1/16 and 3/16, in that order; twiddles8
    // and avx_dct2_8 build the same array.
    const Complex<T> a = tw<T>(T(1) / T(8));
    const Complex<T> b = tw<T>(T(1) / T(16));
    const Complex<T> c = tw<T>(T(3) / T(16));
    const std::array<T, 6> k = {a.re, a.im, b.re, b.im, c.re, c.im};
    return std::make_shared<const Dct2Butterfly8<T>>(k);
}

template <class T>
ExecutorHandle<T> init_dct2_9() {
    return std::make_shared<const Dct2Butterfly9<T>>();
}

template <class T>
ExecutorHandle<T> init_dct2_10() {
    return std::make_shared<const Dct2Butterfly10<T>>();
}

template <class T>
ExecutorHandle<T> init_dct2_11() {
    return std::make_shared<const Dct2Butterfly11<T>>();
}

template <class T>
ExecutorHandle<T> init_dct2_12() {
    const Complex<T> t = tw<T>(T(1) / T(8));
    const T c6 = cos_pi_6<T>();
    // Three constants: the 1/8 pair for the length-4 part and c6 for the length-3 part, as
    // avx_dct2_12 passes them.
    return std::make_shared<const Dct2Butterfly12<T>>(t.re, t.im, c6);
}

template <class T>
ExecutorHandle<T> init_dct2_13() {
    return std::make_shared<const Dct2Butterfly13<T>>();
}

template <class T>
ExecutorHandle<T> init_dct2_14() {
    return std::make_shared<const Dct2Butterfly14<T>>();
}

template <class T>
ExecutorHandle<T> init_dct2_15() {
    // Only the one cosine is passed; the rest of the length-15 constants are not supplied from
    // here.
    return std::make_shared<const Dct2Butterfly15<T>>(cos_pi_6<T>());
}

// The eight pairs tw(1/8), tw(1/16), tw(3/16), tw(1/8), tw(1/32), tw(3/32),
// tw(5/32), tw(7/32), flattened.
template <class T>
std::array<T, 16> twiddles16() {
    std::array<Complex<T>, 8> pairs;
    // f32 takes all eight pairs from make_twiddles16 through a fixed-extent span of 8; f64
    // computes each pair with tw<double>, from arguments rounded in double.
    if constexpr (std::is_same_v<T, float>) {
        make_twiddles16(std::span<Complex<float>, 8>(pairs));
    } else {
        const double args[8] = {1.0 / 8, 1.0 / 16, 3.0 / 16, 1.0 / 8, 1.0 / 32, 3.0 / 32, 5.0 / 32, 7.0 / 32};
        for (int i = 0; i < 8; ++i) pairs[i] = tw<double>(args[i]);
    }
    std::array<T, 16> k;
    // Interleaved re then im: pair i lands at 2i and 2i + 1, so k[0], k[1] hold the 1/8 pair and
    // k[14], k[15] the 7/32 pair.
    for (int i = 0; i < 8; ++i) {
        k[2 * i] = pairs[i].re;
        k[2 * i + 1] = pairs[i].im;
    }
    return k;
}

template <class T>
ExecutorHandle<T> init_dct2_16() {
    // The same table feeds avx_dct2_16 and the half and quarter arguments of the vectorised 32 and
    // 64, so all of them hold equal bits.
    const std::array<T, 16> k = twiddles16<T>();
    return std::make_shared<const Dct2Butterfly16<T>>(k);
}

template <class T>
ExecutorHandle<T> init_dct2_17() {
    return std::make_shared<const Dct2Butterfly17<T>>();
}

template <class T>
ExecutorHandle<T> init_dct2_18() {
    return std::make_shared<const Dct2Butterfly18<T>>();
}

template <class T>
ExecutorHandle<T> init_dct2_19() {
    return std::make_shared<const Dct2Butterfly19<T>>();
}

// Lengths 30 to 48 build their own constants.
template <class T>
ExecutorHandle<T> init_dct2_30() {
    return std::make_shared<const Dct2Butterfly30<T>>();
}

template <class T>
ExecutorHandle<T> init_dct2_31() {
    return std::make_shared<const Dct2Butterfly31<T>>();
}

template <class T>
ExecutorHandle<T> init_dct2_32() {
    return std::make_shared<const Dct2Butterfly32<T>>();
}

template <class T>
ExecutorHandle<T> init_dct2_35() {
    return std::make_shared<const Dct2Butterfly35<T>>();
}

template <class T>
ExecutorHandle<T> init_dct2_36() {
    return std::make_shared<const Dct2Butterfly36<T>>();
}

template <class T>
ExecutorHandle<T> init_dct2_37() {
    return std::make_shared<const Dct2Butterfly37<T>>();
}

template <class T>
ExecutorHandle<T> init_dct2_48() {
    return std::make_shared<const Dct2Butterfly48<T>>();
}

// The vectorised twins, with the constants their portable rows compute. Only
// the cache's AVX column calls these, after `cpu_has_avx2_fma()`.
template <class T>
ExecutorHandle<T> avx_dct2_3() {
    // Same derivation as init_dct2_3; only the factory differs by precision.
    const T c6 = cos_pi_6<T>();
    if constexpr (std::is_same_v<T, double>) return make_avx_dct2_butterfly3d(c6);
    else return make_avx_dct2_butterfly3f(c6);
}

template <class T>
ExecutorHandle<T> avx_dct2_4() {
    const Complex<T> t = tw<T>(T(1) / T(8));
    // The pair is passed as two scalars, cosine first, exactly as the portable length-4 row takes
    // it.
    if constexpr (std::is_same_v<T, double>) return make_avx_dct2_butterfly4d(t.re, t.im);
    else return make_avx_dct2_butterfly4f(t.re, t.im);
}

template <class T>
ExecutorHandle<T> avx_dct2_6() {
    // Computed inline in both precisions (not the shared f32 helper).
    const T c6 = cos_pi_6<T>();
    if constexpr (std::is_same_v<T, double>) return make_avx_dct2_butterfly6d(c6);
    else return make_avx_dct2_butterfly6f(c6);
}

template <class T>
ExecutorHandle<T> avx_dct2_8() {
    const Complex<T> a = tw<T>(T(1) / T(8));
    const Complex<T> b = tw<T>(T(1) / T(16));
    const Complex<T> c = tw<T>(T(3) / T(16));
    const std::array<T, 6> k = {a.re, a.im, b.re, b.im, c.re, c.im};
    // Same six constants and order as init_dct2_8; the factory suffix d or f picks the precision.
    if constexpr (std::is_same_v<T, double>) return make_avx_dct2_butterfly8d(k);
    else return make_avx_dct2_butterfly8f(k);
}

template <class T>
ExecutorHandle<T> avx_dct2_12() {
    const Complex<T> t = tw<T>(T(1) / T(8));
    const T c6 = cos_pi_6<T>();
    if constexpr (std::is_same_v<T, double>) return make_avx_dct2_butterfly12d(t.re, t.im, c6);
    else return make_avx_dct2_butterfly12f(t.re, t.im, c6);
}

template <class T>
ExecutorHandle<T> avx_dct2_16() {
    const std::array<T, 16> k = twiddles16<T>();
    if constexpr (std::is_same_v<T, double>) return make_avx_dct2_butterfly16d(k);
    else return make_avx_dct2_butterfly16f(k);
}

template <class T>
ExecutorHandle<T> avx_dct2_25() {
    // The packed table's type comes from pack_butterfly25_avx_twiddles and is handed to the
    // factory unchanged.
    const auto t = pack_butterfly25_avx_twiddles<T>();
    if constexpr (std::is_same_v<T, double>) return make_avx_dct2_butterfly25d(t);
    else return make_avx_dct2_butterfly25f(t);
}

template <class T>
ExecutorHandle<T> avx_dct2_27() {
    // make_radix3_twiddles returns a run-time table; the butterfly holds a fixed 12 vectors in f64
    // and 8 in f32.
    const AvxTable<T> t = make_radix3_twiddles<T>(27);
    std::array<AvxStore<T>, std::is_same_v<T, double> ? 12 : 8> a;
    // A count mismatch panics before the copy, so std::copy never writes past the end of a.
    if (t.size() != a.size())
        panic("the radix-3 table of 27 has " + std::to_string(t.size()) + " vectors, not " +
              std::to_string(a.size()));
    std::copy(t.begin(), t.end(), a.begin());
    if constexpr (std::is_same_v<T, double>) return make_avx_dct2_butterfly27d(a);
    else return make_avx_dct2_butterfly27f(a);
}

// The stateless twins.
#define KELTO_AVX_DCT2(N)                                                         \
    template <class T>                                                            \
    ExecutorHandle<T> avx_dct2_##N() {                                            \
        if constexpr (std::is_same_v<T, double>) return make_avx_dct2_butterfly##N##d(); \
        else return make_avx_dct2_butterfly##N##f();                              \
    }
// Each expansion defines avx_dct2_N calling the no-argument factory of N with suffix d or f.
KELTO_AVX_DCT2(5)
KELTO_AVX_DCT2(7)
KELTO_AVX_DCT2(9)
KELTO_AVX_DCT2(11)
KELTO_AVX_DCT2(13)
KELTO_AVX_DCT2(17)
KELTO_AVX_DCT2(19)
KELTO_AVX_DCT2(23)
KELTO_AVX_DCT2(29)
KELTO_AVX_DCT2(31)
KELTO_AVX_DCT2(37)
#undef KELTO_AVX_DCT2

// A table of make_split_radix_twiddles(n) as the fixed array a butterfly
// holds; any other count is an internal fault.
template <class T, std::size_t K>
std::array<AvxStore<T>, K> split_radix_table(std::uint64_t n) {
    // Same check-then-copy pattern as the length-27 table: the size is compared with K first, so
    // the copy stays within the array.
    const AvxTable<T> t = make_split_radix_twiddles<T>(n);
    std::array<AvxStore<T>, K> a;
    if (t.size() != K)
        panic("the split-radix table of " + std::to_string(n) + " has " + std::to_string(t.size()) +
              " vectors, not " + std::to_string(K));
    std::copy(t.begin(), t.end(), a.begin());
    return a;
}

// Lanes per 256-bit register: 4 doubles or 8 floats.
template <class T>
constexpr std::size_t kLanes = std::is_same_v<T, double> ? 4 : 8;

// The DCT-II 8 set: (cos, sin) of pi/8, pi/16, 3pi/16.
template <class T>
std::array<T, 6> twiddles8() {
    const Complex<T> a = tw<T>(T(1) / T(8));
    const Complex<T> b = tw<T>(T(1) / T(16));
    const Complex<T> c = tw<T>(T(3) / T(16));
    return {a.re, a.im, b.re, b.im, c.re, c.im};
}

template <class T>
ExecutorHandle<T> avx_dct2_32() {
    const auto half = twiddles16<T>();
    // K = N / (2 lanes): for 32 that is 32 / 8 = 4 vectors in f64 and 32 / 16 = 2 in f32.
    const auto split = split_radix_table<T, 32 / (2 * kLanes<T>)>(32);
    const auto quarter = twiddles8<T>();
    if constexpr (std::is_same_v<T, double>) return make_avx_dct2_butterfly32d(half, split, quarter);
    else return make_avx_dct2_butterfly32f(half, split, quarter);
}

template <class T>
ExecutorHandle<T> avx_dct2_64() {
    // For 64: 8 vectors in f64, 4 in f32. The last three tables repeat avx_dct2_32's arguments,
    // for the length-32 half, while quarter is the 16 table.
    const auto split = split_radix_table<T, 64 / (2 * kLanes<T>)>(64);
    const auto quarter = twiddles16<T>();
    const auto half_half = twiddles16<T>();
    const auto half_split = split_radix_table<T, 32 / (2 * kLanes<T>)>(32);
    const auto half_quarter = twiddles8<T>();
    if constexpr (std::is_same_v<T, double>)
        return make_avx_dct2_butterfly64d(split, quarter, half_half, half_split, half_quarter);
    else return make_avx_dct2_butterfly64f(split, quarter, half_half, half_split, half_quarter);
}

// The composites take their inner executors from the cells of N/2 and N/4,
// building those first where they are still empty.
template <class T, std::uint64_t N>
ExecutorHandle<T> avx_dct2_split_radix() {
    // K here is 16 (f64) or 8 (f32) for 128, and 64 or 32 for 512.
    const auto split = split_radix_table<T, N / (2 * kLanes<T>)>(N);
    // This runs inside the N cell's static initialiser and requests two other cells; since each
    // cell is its own static, building the half and quarter cells here does not wait on the N
    // cell.
    auto half = dct2_cached<T>(N / 2);
    auto quarter = dct2_cached<T>(N / 4);
    // Either cell being absent is an internal fault; the rows below list 64, 128 and 256, so every
    // N here has both cells.
    if (!half || !quarter) panic("the DCT-II cells of " + std::to_string(N / 2) + " and " + std::to_string(N / 4) + " are missing");
    if constexpr (std::is_same_v<T, double>) {
        // The if constexpr chain picks the factory by N; any N other than 128 or 256 reaches the
        // 512 factory, so only these three may instantiate this template.
        if constexpr (N == 128) return make_avx_dct2_butterfly128d(split, std::move(*half), std::move(*quarter));
        else if constexpr (N == 256) return make_avx_dct2_butterfly256d(split, std::move(*half), std::move(*quarter));
        else return make_avx_dct2_butterfly512d(split, std::move(*half), std::move(*quarter));
    } else {
        if constexpr (N == 128) return make_avx_dct2_butterfly128f(split, std::move(*half), std::move(*quarter));
        else if constexpr (N == 256) return make_avx_dct2_butterfly256f(split, std::move(*half), std::move(*quarter));
        else return make_avx_dct2_butterfly512f(split, std::move(*half), std::move(*quarter));
    }
}

template <class T, std::size_t K>
std::array<AvxStore<T>, K> radix6_table(std::uint64_t n) {
    // Same check-then-copy pattern, for the radix-6 tables of 36 and 216.
    const AvxTable<T> t = make_radix6_twiddles<T>(n);
    std::array<AvxStore<T>, K> a;
    if (t.size() != K)
        panic("the radix-6 table of " + std::to_string(n) + " has " + std::to_string(t.size()) +
              " vectors, not " + std::to_string(K));
    std::copy(t.begin(), t.end(), a.begin());
    return a;
}

template <class T>
ExecutorHandle<T> avx_dct2_36() {
    // 36 takes 14 vectors in f64, 7 in f32, plus c6 as a scalar.
    const auto t = radix6_table<T, std::is_same_v<T, double> ? 14 : 7>(36);
    if constexpr (std::is_same_v<T, double>) return make_avx_dct2_butterfly36d(t, cos_pi_6<T>());
    else return make_avx_dct2_butterfly36f(t, cos_pi_6<T>());
}

template <class T>
ExecutorHandle<T> avx_dct2_216() {
    const auto t = radix6_table<T, std::is_same_v<T, double> ? 63 : 35>(216);
    // 216 is built over the cached 36, building that cell first if it is still empty.
    auto inner = dct2_cached<T>(36);
    if (!inner) panic("the DCT-II cell of 36 is missing");
    if constexpr (std::is_same_v<T, double>) return make_avx_dct2_butterfly216d(t, std::move(*inner));
    else return make_avx_dct2_butterfly216f(t, std::move(*inner));
}

// Takes a table already built, so one helper serves the radix-3, tangent and cosine tables; `what`
// only names the table in the panic message.
template <class T, std::size_t K>
std::array<AvxStore<T>, K> fixed_table(const AvxTable<T>& t, const char* what) {
    std::array<AvxStore<T>, K> a;
    if (t.size() != K)
        panic(std::string("the ") + what + " table has " + std::to_string(t.size()) + " vectors, not " +
              std::to_string(K));
    std::copy(t.begin(), t.end(), a.begin());
    return a;
}

template <class T>
ExecutorHandle<T> avx_dct2_81() {
    // The inner 27 is fetched before the radix-3 table of 81 is built; a failed inner request
    // panics before any table work.
    auto inner = dct2_cached<T>(27);
    if (!inner) panic("the DCT-II cell of 27 is missing");
    constexpr std::size_t K = std::is_same_v<T, double> ? 28 : 16;
    const auto t = fixed_table<T, K>(make_radix3_twiddles<T>(81), "radix-3 81");
    if constexpr (std::is_same_v<T, double>) return make_avx_dct2_butterfly81d(t, std::move(*inner));
    else return make_avx_dct2_butterfly81f(t, std::move(*inner));
}

// f64: radix 9 over the 27; f32: radix 3 over the 81.
template <class T>
ExecutorHandle<T> avx_dct2_243() {
    constexpr bool f64 = std::is_same_v<T, double>;
    // f64 splits 243 as 9 x 27, f32 as 3 x 81; the f32 inner 81 in turn requests the 27 cell, so
    // building 243 can initialise both.
    constexpr std::uint64_t p = f64 ? 9 : 3, m = 243 / p;
    constexpr std::size_t K = f64 ? 56 : 20;
    // The tangent and cosine tables are built for the same (p, m, 243) and hold the same count K:
    // 56 vectors in f64, 20 in f32.
    const auto tan = fixed_table<T, K>(make_mixed_radix_tan_twiddles<T>(p, m, 243), "tangent 243");
    const auto cos = fixed_table<T, K>(make_mixed_radix_cos_twiddles<T>(p, m, 243), "cosine 243");
    auto inner = dct2_cached<T>(m);
    if (!inner) panic("the DCT-II cell of " + std::to_string(m) + " is missing");
    if constexpr (f64) return make_avx_dct2_butterfly243d(tan, cos, std::move(*inner));
    else return make_avx_dct2_butterfly243f(tan, cos, std::move(*inner));
}

template <class T>
ExecutorHandle<T> avx_dct2_49() {
    // 49 = 7 x 7 with no inner executor: both tables are passed and K is 12 (f64) or 6 (f32).
    constexpr std::size_t K = std::is_same_v<T, double> ? 12 : 6;
    const auto tan = fixed_table<T, K>(make_mixed_radix_tan_twiddles<T>(7, 7, 49), "tangent 49");
    const auto cos = fixed_table<T, K>(make_mixed_radix_cos_twiddles<T>(7, 7, 49), "cosine 49");
    if constexpr (std::is_same_v<T, double>) return make_avx_dct2_butterfly49d(tan, cos);
    else return make_avx_dct2_butterfly49f(tan, cos);
}

// Rows with nullptr in the AVX column always build the portable executor; index_of scans in order,
// so a length listed twice would only ever reach its first row, and a length not listed gets no
// cell.
template <class T>
constexpr CacheRow<T> kDct2Rows[] = {
    {2, init_dct2_2<T>, nullptr},
    {3, init_dct2_3<T>, avx_dct2_3<T>},
    {4, init_dct2_4<T>, avx_dct2_4<T>},
    {5, init_dct2_5<T>, avx_dct2_5<T>},
    {6, init_dct2_6<T>, avx_dct2_6<T>},
    {7, init_dct2_7<T>, avx_dct2_7<T>},
    {8, init_dct2_8<T>, avx_dct2_8<T>},
    {9, init_dct2_9<T>, avx_dct2_9<T>},
    {10, init_dct2_10<T>, nullptr},
    {11, init_dct2_11<T>, avx_dct2_11<T>},
    {12, init_dct2_12<T>, avx_dct2_12<T>},
    {13, init_dct2_13<T>, avx_dct2_13<T>},
    {14, init_dct2_14<T>, nullptr},
    {15, init_dct2_15<T>, nullptr},
    {16, init_dct2_16<T>, avx_dct2_16<T>},
    {17, init_dct2_17<T>, avx_dct2_17<T>},
    {18, init_dct2_18<T>, nullptr},
    {19, init_dct2_19<T>, avx_dct2_19<T>},
    {20, make_dct2_butterfly20<T>, nullptr},
    {21, make_dct2_butterfly21<T>, nullptr},
    {22, make_dct2_butterfly22<T>, nullptr},
    {23, make_dct2_butterfly23<T>, avx_dct2_23<T>},
    {24, make_dct2_butterfly24<T>, nullptr},
    {25, make_dct2_butterfly25<T>, avx_dct2_25<T>},
    {26, make_dct2_butterfly26<T>, nullptr},
    {27, make_dct2_butterfly27<T>, avx_dct2_27<T>},
    {29, make_dct2_butterfly29<T>, avx_dct2_29<T>},
    {30, init_dct2_30<T>, nullptr},
    {31, init_dct2_31<T>, avx_dct2_31<T>},
    {32, init_dct2_32<T>, avx_dct2_32<T>},
    {35, init_dct2_35<T>, nullptr},
    {36, init_dct2_36<T>, avx_dct2_36<T>},
    {37, init_dct2_37<T>, avx_dct2_37<T>},
    {42, make_dct2_butterfly42<T>, nullptr},
    {48, init_dct2_48<T>, nullptr},
    {49, make_dct2_butterfly49<T>, avx_dct2_49<T>},
    {64, make_dct2_butterfly64<T>, avx_dct2_64<T>},
    {81, make_dct2_butterfly81<T>, avx_dct2_81<T>},
    {128, make_dct2_split_radix_butterfly<T, 128>, avx_dct2_split_radix<T, 128>},
    {216, make_dct2_butterfly216<T>, avx_dct2_216<T>},
    {243, make_dct2_butterfly243<T>, avx_dct2_243<T>},
    {256, make_dct2_split_radix_butterfly<T, 256>, avx_dct2_split_radix<T, 256>},
    {512, make_dct2_split_radix_butterfly<T, 512>, avx_dct2_split_radix<T, 512>},
};

// One CacheTable per precision, so the float and double cells are separate statics built
// independently.
template <class T>
using Dct2Cache = CacheTable<T, kDct2Rows<T>>;

}  // namespace

// The double table answers for both precisions: kDct2Rows lists the same lengths for every T.
bool is_dct2_cached_length(std::uint64_t n) {
    return Dct2Cache<double>::contains(n);
}

template <class T>
std::optional<ExecutorHandle<T>> dct2_cached(std::uint64_t n) {
    // The first request for a length builds its cell; later ones return new references to the same
    // executor.
    return Dct2Cache<T>::lookup(n);
}

// Only float and double are instantiated in this unit, so dct2_cached exists for those two
// precisions only.
template std::optional<ExecutorHandle<float>> dct2_cached<float>(std::uint64_t n);
template std::optional<ExecutorHandle<double>> dct2_cached<double>(std::uint64_t n);

}  // namespace kelto
