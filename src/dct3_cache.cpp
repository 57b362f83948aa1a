// The DCT-III cells: one function-local static per (length, precision), so
// each cell has its own one-time initialisation and no lock is shared between
// cells. An initialiser that throws leaves its cell empty, and the next
// request runs it again.
#include "dct3_cache.h"

#include <array>
#include <memory>
#include <string>

#include "complex.h"
#include "cpu_features.h"
#include "error.h"
#include "panic.h"
#include "pending.h"
#include "planner.h"
#include "twiddles.h"
#include "type3/butterfly16.h"
#include "type3/butterfly2.h"
#include "type3/butterfly4.h"
#include "type3/butterfly8.h"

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
KELTO_DCT3_VIA_FFT(3)
KELTO_DCT3_VIA_FFT(5)
KELTO_DCT3_VIA_FFT(6)
KELTO_DCT3_VIA_FFT(7)
KELTO_DCT3_VIA_FFT(9)
KELTO_DCT3_VIA_FFT(10)
KELTO_DCT3_VIA_FFT(11)
KELTO_DCT3_VIA_FFT(12)
KELTO_DCT3_VIA_FFT(13)
KELTO_DCT3_VIA_FFT(14)
KELTO_DCT3_VIA_FFT(15)
KELTO_DCT3_VIA_FFT(18)
KELTO_DCT3_VIA_FFT(20)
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
