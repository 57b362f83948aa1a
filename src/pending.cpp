/*
 * Maps a transform kind that lacks its own algorithm to that kind's FFT-based executor. DCT-II,
 * DCT-III and DST-III go straight to their FFT constructors. DCT-IV uses a real FFT for odd
 * lengths and a forward complex FFT for even ones, and converts an FFT planning failure with
 * fft_error_to_underlying.
 */
#include "pending.h"

#include "dst3.h"
#include "fft_engine.h"
#include "panic.h"
#include "type2/dct_fft.h"
#include "type3/fft.h"
#include "type4/fft.h"
#include "type4/fft_even.h"

namespace kelto {

namespace {

// The DCT-IV planner reports FFT planning failures as run-time FFT errors.
template <class T>
PlanResult<T> dct4_via_fft(std::uint64_t n) {
    if (n % 2 == 1) {
        auto fft = make_real_fft<T>(n);
        if (!fft) return std::unexpected(fft_error_to_underlying(std::move(fft.error())));
        return make_dct4_odd<T>(std::move(*fft));
    }
    auto fft = make_complex_fft<T>(n, Direction::Forward);
    if (!fft) return std::unexpected(fft_error_to_underlying(std::move(fft.error())));
    return make_dct4_fft_even<T>(std::move(*fft));
}

}  // namespace

template <class T>
PlanResult<T> plan_pending_via_fft(TransformKind kind, std::uint64_t n) {
    switch (kind) {
        case TransformKind::Dct2: return make_dct2_fft<T>(n);
        case TransformKind::Dct3: return make_dct3_fft<T>(n);
        case TransformKind::Dst3: return make_dst3_fft<T>(n);
        case TransformKind::Dct4: return dct4_via_fft<T>(n);
        default: break;
    }
    // Any other kind stops with Panic, so callers may pass only the four kinds handled above.
    panic("no FFT-based executor stands in for this kind");
}

template PlanResult<float> plan_pending_via_fft<float>(TransformKind, std::uint64_t);
template PlanResult<double> plan_pending_via_fft<double>(TransformKind, std::uint64_t);

}  // namespace kelto
