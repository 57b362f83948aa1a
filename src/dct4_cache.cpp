// The DCT-IV cells: one function-local static per (length, precision), so each
// cell has its own one-time initialisation and no lock is shared between
// cells. An initialiser that throws leaves its cell empty, and the next
// request runs it again.
#include "dct4_cache.h"

#include <memory>
#include <string>
#include <type_traits>

#include "cpu_features.h"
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

// Lengths with a vectorised twin test the processor once, here.
template <class T, std::size_t N>
ExecutorHandle<T> init_odd_with_twin() {
    if (cpu_has_avx2_fma()) {
        // The AVX2/FMA twin of this length is chosen here once it exists.
    }
    return init_odd<T, N>();
}

template <class T>
ExecutorHandle<T> init_dct4_1() { return init_odd<T, 1>(); }
template <class T>
ExecutorHandle<T> init_dct4_3() { return init_odd_with_twin<T, 3>(); }
template <class T>
ExecutorHandle<T> init_dct4_5() { return init_odd<T, 5>(); }
template <class T>
ExecutorHandle<T> init_dct4_7() {
    // Only the 32-bit length 7 has a vectorised twin.
    if constexpr (std::is_same_v<T, float>) return init_odd_with_twin<T, 7>();
    return init_odd<T, 7>();
}
template <class T>
ExecutorHandle<T> init_dct4_9() { return init_odd_with_twin<T, 9>(); }
template <class T>
ExecutorHandle<T> init_dct4_11() { return init_odd_with_twin<T, 11>(); }
template <class T>
ExecutorHandle<T> init_dct4_13() { return init_odd_with_twin<T, 13>(); }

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

template <class T, std::uint64_t N>
ExecutorHandle<T> init_via_fft() {
    return build_via_fft<T>(N);
}

template <class T, ExecutorHandle<T> (*Init)()>
const ExecutorHandle<T>& cell() {
    static const ExecutorHandle<T> handle = Init();
    return handle;
}

}  // namespace

bool is_dct4_cached_length(std::uint64_t n) {
    return (n >= 1 && n <= 14) || (n >= 16 && n <= 20) || n == 22 || n == 23 || n == 24 ||
           (n >= 26 && n <= 30) || n == 32;
}

template <class T>
std::optional<ExecutorHandle<T>> dct4_cached(std::uint64_t n) {
#define KELTO_DCT4_CELL(N) \
    case N: return cell<T, init_dct4_##N<T>>();
#define KELTO_DCT4_FFT_CELL(N) \
    case N: return cell<T, init_via_fft<T, N>>();
    switch (n) {
        KELTO_DCT4_CELL(1) KELTO_DCT4_CELL(3) KELTO_DCT4_CELL(5) KELTO_DCT4_CELL(7) KELTO_DCT4_CELL(9)
        KELTO_DCT4_CELL(11) KELTO_DCT4_CELL(13) KELTO_DCT4_CELL(2) KELTO_DCT4_CELL(4) KELTO_DCT4_CELL(8)
        KELTO_DCT4_CELL(16) KELTO_DCT4_CELL(6) KELTO_DCT4_CELL(10) KELTO_DCT4_CELL(12) KELTO_DCT4_CELL(14)
        KELTO_DCT4_FFT_CELL(17) KELTO_DCT4_FFT_CELL(18) KELTO_DCT4_FFT_CELL(19) KELTO_DCT4_FFT_CELL(20)
        KELTO_DCT4_FFT_CELL(22) KELTO_DCT4_FFT_CELL(23) KELTO_DCT4_FFT_CELL(24) KELTO_DCT4_FFT_CELL(26)
        KELTO_DCT4_FFT_CELL(27) KELTO_DCT4_FFT_CELL(28) KELTO_DCT4_FFT_CELL(29) KELTO_DCT4_FFT_CELL(30)
        KELTO_DCT4_FFT_CELL(32)
        default:
            return std::nullopt;
    }
#undef KELTO_DCT4_CELL
#undef KELTO_DCT4_FFT_CELL
}

template std::optional<ExecutorHandle<float>> dct4_cached<float>(std::uint64_t n);
template std::optional<ExecutorHandle<double>> dct4_cached<double>(std::uint64_t n);

}  // namespace kelto
