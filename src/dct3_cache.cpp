// The DCT-III cells: one function-local static per (length, precision), so
// each cell has its own one-time initialisation and no lock is shared between
// cells. An initialiser that throws leaves its cell empty, and the next
// request runs it again.
#include "dct3_cache.h"

#include <array>
#include <memory>
#include <span>
#include <string>
#include <type_traits>

#include "complex.h"
#include "cpu_features.h"
#include "error.h"
#include "panic.h"
#include "pending.h"
#include "planner.h"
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

namespace kelto {

namespace {

// Lengths whose fixed-length executor is not built yet get the FFT-based
// DCT-III. A cell cannot report an error, so a failure here is an internal stop.
template <class T>
ExecutorHandle<T> build_via_fft(std::uint64_t n) {
    auto plan = plan_pending_via_fft<T>(TransformKind::Dct3, n);
    if (!plan) panic("building the DCT-III executor of length " + std::to_string(n) + " failed: " +
                     dct_error_debug(plan.error()));
    return std::move(*plan);
}

// Appends the pairs tw(x) for each x, cosine first.
template <class T, std::size_t M>
void put_pairs(T* out, const std::array<T, M>& args) {
    for (std::size_t i = 0; i < M; ++i) {
        const Complex<T> p = tw<T>(args[i]);
        out[2 * i] = p.re;
        out[2 * i + 1] = p.im;
    }
}

template <class T>
ExecutorHandle<T> init_dct3_2() {
    return std::make_shared<const Dct3Butterfly2<T>>();
}

template <class T>
ExecutorHandle<T> init_dct3_3() {
    return std::make_shared<const Dct3Butterfly3<T>>(tw<T>(T(1) / T(6)).re);
}

template <class T>
ExecutorHandle<T> init_dct3_4() {
    std::array<T, 2> k;
    put_pairs<T, 1>(k.data(), {T(1) / T(8)});
    return std::make_shared<const Dct3Butterfly4<T>>(k);
}

template <class T>
ExecutorHandle<T> init_dct3_8() {
    std::array<T, 6> k;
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
    put_pairs<T, 1>(k.data() + 4, {T(2) / T(9)});
    return std::make_shared<const Dct3Butterfly9<T>>(k);
}

// cj(1/10), cj(1/5): the sines stay negative, as the length-5 kernel expects.
template <class T>
ExecutorHandle<T> init_dct3_5() {
    const Complex<T> a = tw<T>(T(1) / T(10));
    const Complex<T> b = tw<T>(T(1) / T(5));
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
    std::array<T, 6> k;
    put_pairs<T, 3>(k.data(), {T(1) / T(14), T(1) / T(7), T(3) / T(14)});
    return k;
}

template <class T>
std::array<T, 7> nine_table() {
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
    put_pairs<T, 5>(k.data(), {T(1) / T(22), T(2) / T(22), T(3) / T(22), T(4) / T(22), T(5) / T(22)});
    return std::make_shared<const Dct3Butterfly11<T>>(k);
}

template <class T>
ExecutorHandle<T> init_dct3_13() {
    std::array<T, 12> k;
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
    put_pairs<T, 9>(k.data(), {T(1) / T(32), T(3) / T(32), T(5) / T(32), T(7) / T(32), T(1) / T(8), T(1) / T(8),
                               T(1) / T(16), T(3) / T(16), T(1) / T(8)});
    return k;
}

template <class T>
ExecutorHandle<T> init_dct3_16() {
    const std::array<T, 18> k = dct3_table16<T>();
    if (cpu_has_avx2_fma()) {
        // The vectorised twin of length 16 is chosen here once it exists.
    }
    return std::make_shared<const Dct3Butterfly16<T>>(k);
}

// Cells whose fixed-length executor has not landed yet.
#define KELTO_DCT3_VIA_FFT(N)                \
    template <class T>                       \
    ExecutorHandle<T> init_dct3_##N() {      \
        return build_via_fft<T>(N);          \
    }
KELTO_DCT3_VIA_FFT(21)
KELTO_DCT3_VIA_FFT(24)
KELTO_DCT3_VIA_FFT(26)
KELTO_DCT3_VIA_FFT(28)
KELTO_DCT3_VIA_FFT(30)
KELTO_DCT3_VIA_FFT(32)
KELTO_DCT3_VIA_FFT(35)
KELTO_DCT3_VIA_FFT(36)
KELTO_DCT3_VIA_FFT(64)
#undef KELTO_DCT3_VIA_FFT

// One cell per (T, initialiser): the function-local static is the cell.
template <class T, ExecutorHandle<T> (*Init)()>
const ExecutorHandle<T>& cell() {
    static const ExecutorHandle<T> handle = Init();
    return handle;
}

}  // namespace

bool is_dct3_cached_length(std::uint64_t n) {
    switch (n) {
        case 2: case 3: case 4: case 5: case 6: case 7: case 8: case 9: case 10: case 11: case 12: case 13:
        case 14: case 15: case 16: case 18: case 20: case 21: case 24: case 26: case 28: case 30: case 32:
        case 35: case 36: case 64:
            return true;
        default:
            return false;
    }
}

template <class T>
std::optional<ExecutorHandle<T>> dct3_cached(std::uint64_t n) {
#define KELTO_DCT3_CELL(N) \
    case N: return cell<T, init_dct3_##N<T>>();
    switch (n) {
        KELTO_DCT3_CELL(2) KELTO_DCT3_CELL(3) KELTO_DCT3_CELL(4) KELTO_DCT3_CELL(5) KELTO_DCT3_CELL(6)
        KELTO_DCT3_CELL(7) KELTO_DCT3_CELL(8) KELTO_DCT3_CELL(9) KELTO_DCT3_CELL(10) KELTO_DCT3_CELL(11)
        KELTO_DCT3_CELL(12) KELTO_DCT3_CELL(13) KELTO_DCT3_CELL(14) KELTO_DCT3_CELL(15) KELTO_DCT3_CELL(16)
        KELTO_DCT3_CELL(18) KELTO_DCT3_CELL(20) KELTO_DCT3_CELL(21) KELTO_DCT3_CELL(24) KELTO_DCT3_CELL(26)
        KELTO_DCT3_CELL(28) KELTO_DCT3_CELL(30) KELTO_DCT3_CELL(32) KELTO_DCT3_CELL(35) KELTO_DCT3_CELL(36)
        KELTO_DCT3_CELL(64)
        default:
            return std::nullopt;
    }
#undef KELTO_DCT3_CELL
}

template std::optional<ExecutorHandle<float>> dct3_cached<float>(std::uint64_t n);
template std::optional<ExecutorHandle<double>> dct3_cached<double>(std::uint64_t n);

}  // namespace kelto
