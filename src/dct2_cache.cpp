// The DCT-II cells: one function-local static per (length, precision), so each
// cell has its own one-time initialisation and no lock is shared between
// cells. An initialiser that throws leaves its cell empty, and the next
// request runs it again.
#include "dct2_cache.h"

#include <array>
#include <memory>
#include <string>
#include <type_traits>

#include "complex.h"
#include "cpu_features.h"
#include "error.h"
#include "panic.h"
#include "pending.h"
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

// Lengths whose fixed-length executor is not built yet get the FFT-based
// DCT-II. A cell cannot report an error, so a failure here is an internal stop.
template <class T>
ExecutorHandle<T> build_via_fft(std::uint64_t n) {
    auto plan = plan_pending_via_fft<T>(TransformKind::Dct2, n);
    if (!plan) panic("building the DCT-II executor of length " + std::to_string(n) + " failed: " +
                     dct_error_debug(plan.error()));
    return std::move(*plan);
}

// cos(pi/6): the cosine of sincospi(-1/6) in T.
template <class T>
T cos_pi_6() {
    return tw<T>(T(1) / T(6)).re;
}

template <class T>
ExecutorHandle<T> init_dct2_2() {
    return std::make_shared<const Dct2Butterfly2<T>>();
}

template <class T>
ExecutorHandle<T> init_dct2_3() {
    const T c6 = cos_pi_6<T>();
    if (cpu_has_avx2_fma()) {
        // The vectorised twin of length 3 is chosen here once it exists.
    }
    return std::make_shared<const Dct2Butterfly3<T>>(c6);
}

template <class T>
ExecutorHandle<T> init_dct2_4() {
    const Complex<T> t = tw<T>(T(1) / T(8));
    if (cpu_has_avx2_fma()) {
        // The vectorised twin of length 4 is chosen here once it exists.
    }
    return std::make_shared<const Dct2Butterfly4<T>>(t.re, t.im);
}

template <class T>
ExecutorHandle<T> init_dct2_5() {
    if (cpu_has_avx2_fma()) {
        // The vectorised twin of length 5 is chosen here once it exists.
    }
    return std::make_shared<const Dct2Butterfly5<T>>();
}

template <class T>
ExecutorHandle<T> init_dct2_6() {
    if (cpu_has_avx2_fma()) {
        // The vectorised twin of length 6 is chosen here once it exists.
    }
    T c6;
    if constexpr (std::is_same_v<T, float>)
        c6 = make_sqrt3_half_f32();
    else
        c6 = cos_pi_6<T>();
    return std::make_shared<const Dct2Butterfly6<T>>(c6);
}

template <class T>
ExecutorHandle<T> init_dct2_7() {
    if (cpu_has_avx2_fma()) {
        // The vectorised twin of length 7 is chosen here once it exists.
    }
    return std::make_shared<const Dct2Butterfly7<T>>();
}

template <class T>
ExecutorHandle<T> init_dct2_8() {
    const Complex<T> a = tw<T>(T(1) / T(8));
    const Complex<T> b = tw<T>(T(1) / T(16));
    const Complex<T> c = tw<T>(T(3) / T(16));
    const std::array<T, 6> k = {a.re, a.im, b.re, b.im, c.re, c.im};
    if (cpu_has_avx2_fma()) {
        // The vectorised twin of length 8 is chosen here once it exists.
    }
    return std::make_shared<const Dct2Butterfly8<T>>(k);
}

template <class T>
ExecutorHandle<T> init_dct2_9() {
    if (cpu_has_avx2_fma()) {
        // The vectorised twin of length 9 is chosen here once it exists.
    }
    return std::make_shared<const Dct2Butterfly9<T>>();
}

template <class T>
ExecutorHandle<T> init_dct2_10() {
    return std::make_shared<const Dct2Butterfly10<T>>();
}

template <class T>
ExecutorHandle<T> init_dct2_11() {
    if (cpu_has_avx2_fma()) {
        // The vectorised twin of length 11 is chosen here once it exists.
    }
    return std::make_shared<const Dct2Butterfly11<T>>();
}

template <class T>
ExecutorHandle<T> init_dct2_12() {
    const Complex<T> t = tw<T>(T(1) / T(8));
    const T c6 = cos_pi_6<T>();
    if (cpu_has_avx2_fma()) {
        // The vectorised twin of length 12 is chosen here once it exists.
    }
    return std::make_shared<const Dct2Butterfly12<T>>(t.re, t.im, c6);
}

template <class T>
ExecutorHandle<T> init_dct2_13() {
    if (cpu_has_avx2_fma()) {
        // The vectorised twin of length 13 is chosen here once it exists.
    }
    return std::make_shared<const Dct2Butterfly13<T>>();
}

template <class T>
ExecutorHandle<T> init_dct2_14() {
    return std::make_shared<const Dct2Butterfly14<T>>();
}

template <class T>
ExecutorHandle<T> init_dct2_15() {
    return std::make_shared<const Dct2Butterfly15<T>>(cos_pi_6<T>());
}

// The eight pairs tw(1/8), tw(1/16), tw(3/16), tw(1/8), tw(1/32), tw(3/32),
// tw(5/32), tw(7/32), flattened.
template <class T>
std::array<T, 16> twiddles16() {
    std::array<Complex<T>, 8> pairs;
    if constexpr (std::is_same_v<T, float>) {
        make_twiddles16(std::span<Complex<float>, 8>(pairs));
    } else {
        const double args[8] = {1.0 / 8, 1.0 / 16, 3.0 / 16, 1.0 / 8, 1.0 / 32, 3.0 / 32, 5.0 / 32, 7.0 / 32};
        for (int i = 0; i < 8; ++i) pairs[i] = tw<double>(args[i]);
    }
    std::array<T, 16> k;
    for (int i = 0; i < 8; ++i) {
        k[2 * i] = pairs[i].re;
        k[2 * i + 1] = pairs[i].im;
    }
    return k;
}

template <class T>
ExecutorHandle<T> init_dct2_16() {
    const std::array<T, 16> k = twiddles16<T>();
    if (cpu_has_avx2_fma()) {
        // The vectorised twin of length 16 is chosen here once it exists.
    }
    return std::make_shared<const Dct2Butterfly16<T>>(k);
}

template <class T>
ExecutorHandle<T> init_dct2_17() {
    if (cpu_has_avx2_fma()) {
        // The vectorised twin of length 17 is chosen here once it exists.
    }
    return std::make_shared<const Dct2Butterfly17<T>>();
}

template <class T>
ExecutorHandle<T> init_dct2_18() {
    return std::make_shared<const Dct2Butterfly18<T>>();
}

template <class T>
ExecutorHandle<T> init_dct2_19() {
    if (cpu_has_avx2_fma()) {
        // The vectorised twin of length 19 is chosen here once it exists.
    }
    return std::make_shared<const Dct2Butterfly19<T>>();
}

// Cells whose fixed-length executor has not landed yet.
#define KELTO_DCT2_VIA_FFT(N)                \
    template <class T>                       \
    ExecutorHandle<T> init_dct2_##N() {      \
        return build_via_fft<T>(N);          \
    }
KELTO_DCT2_VIA_FFT(20)
KELTO_DCT2_VIA_FFT(21)
KELTO_DCT2_VIA_FFT(22)
KELTO_DCT2_VIA_FFT(23)
KELTO_DCT2_VIA_FFT(24)
KELTO_DCT2_VIA_FFT(25)
KELTO_DCT2_VIA_FFT(26)
KELTO_DCT2_VIA_FFT(27)
KELTO_DCT2_VIA_FFT(29)
KELTO_DCT2_VIA_FFT(30)
KELTO_DCT2_VIA_FFT(31)
KELTO_DCT2_VIA_FFT(32)
KELTO_DCT2_VIA_FFT(35)
KELTO_DCT2_VIA_FFT(36)
KELTO_DCT2_VIA_FFT(37)
KELTO_DCT2_VIA_FFT(42)
KELTO_DCT2_VIA_FFT(48)
KELTO_DCT2_VIA_FFT(49)
KELTO_DCT2_VIA_FFT(64)
KELTO_DCT2_VIA_FFT(81)
KELTO_DCT2_VIA_FFT(128)
KELTO_DCT2_VIA_FFT(216)
KELTO_DCT2_VIA_FFT(243)
KELTO_DCT2_VIA_FFT(256)
KELTO_DCT2_VIA_FFT(512)
#undef KELTO_DCT2_VIA_FFT

// One cell per (T, initialiser): the function-local static is the cell.
template <class T, ExecutorHandle<T> (*Init)()>
const ExecutorHandle<T>& cell() {
    static const ExecutorHandle<T> handle = Init();
    return handle;
}

}  // namespace

bool is_dct2_cached_length(std::uint64_t n) {
    switch (n) {
        case 2: case 3: case 4: case 5: case 6: case 7: case 8: case 9: case 10: case 11: case 12:
        case 13: case 14: case 15: case 16: case 17: case 18: case 19: case 20: case 21: case 22:
        case 23: case 24: case 25: case 26: case 27: case 29: case 30: case 31: case 32: case 35:
        case 36: case 37: case 42: case 48: case 49: case 64: case 81: case 128: case 216: case 243:
        case 256: case 512:
            return true;
        default:
            return false;
    }
}

template <class T>
std::optional<ExecutorHandle<T>> dct2_cached(std::uint64_t n) {
#define KELTO_DCT2_CELL(N) \
    case N: return cell<T, init_dct2_##N<T>>();
    switch (n) {
        KELTO_DCT2_CELL(2) KELTO_DCT2_CELL(3) KELTO_DCT2_CELL(4) KELTO_DCT2_CELL(5) KELTO_DCT2_CELL(6)
        KELTO_DCT2_CELL(7) KELTO_DCT2_CELL(8) KELTO_DCT2_CELL(9) KELTO_DCT2_CELL(10) KELTO_DCT2_CELL(11)
        KELTO_DCT2_CELL(12) KELTO_DCT2_CELL(13) KELTO_DCT2_CELL(14) KELTO_DCT2_CELL(15) KELTO_DCT2_CELL(16)
        KELTO_DCT2_CELL(17) KELTO_DCT2_CELL(18) KELTO_DCT2_CELL(19) KELTO_DCT2_CELL(20) KELTO_DCT2_CELL(21)
        KELTO_DCT2_CELL(22) KELTO_DCT2_CELL(23) KELTO_DCT2_CELL(24) KELTO_DCT2_CELL(25) KELTO_DCT2_CELL(26)
        KELTO_DCT2_CELL(27) KELTO_DCT2_CELL(29) KELTO_DCT2_CELL(30) KELTO_DCT2_CELL(31) KELTO_DCT2_CELL(32)
        KELTO_DCT2_CELL(35) KELTO_DCT2_CELL(36) KELTO_DCT2_CELL(37) KELTO_DCT2_CELL(42) KELTO_DCT2_CELL(48)
        KELTO_DCT2_CELL(49) KELTO_DCT2_CELL(64) KELTO_DCT2_CELL(81) KELTO_DCT2_CELL(128) KELTO_DCT2_CELL(216)
        KELTO_DCT2_CELL(243) KELTO_DCT2_CELL(256) KELTO_DCT2_CELL(512)
        default:
            return std::nullopt;
    }
#undef KELTO_DCT2_CELL
}

template std::optional<ExecutorHandle<float>> dct2_cached<float>(std::uint64_t n);
template std::optional<ExecutorHandle<double>> dct2_cached<double>(std::uint64_t n);

}  // namespace kelto
