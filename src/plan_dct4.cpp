// DCT-IV planner.
#include "fft_engine.h"
#include "pending.h"
#include "planner.h"
#include "type4/fft_even.h"
#include "type4/fft.h"

namespace kelto {

namespace {

bool is_dct4_cached_length(std::uint64_t n) {
    return (n >= 1 && n <= 14) || (n >= 16 && n <= 20) || n == 22 || n == 23 || n == 24 ||
           (n >= 26 && n <= 30) || n == 32;
}

}  // namespace

template <class T>
PlanResult<T> plan_dct4(std::uint64_t n) {
    if (n == 0) return std::unexpected(DctError::zero_sized_dct());
    // Cached butterflies, then radix 9, 7, 5, 11, 13, 17, 19, 3.
    if (is_dct4_cached_length(n)) return plan_pending_via_fft<T>(TransformKind::Dct4, n);
    for (std::uint64_t radix : {9, 7, 5, 11, 13, 17, 19, 3})
        if (n % radix == 0) return plan_pending_via_fft<T>(TransformKind::Dct4, n);
    if (n % 2 == 1) {
        auto fft = make_real_fft<T>(n);
        if (!fft) return std::unexpected(fft_error_to_underlying(std::move(fft.error())));
        return make_dct4_odd<T>(std::move(*fft));
    }
    // Radix 2 for powers of two, mixed radix 2 for 2 mod 4.
    if ((n & (n - 1)) == 0 || n % 4 == 2) return plan_pending_via_fft<T>(TransformKind::Dct4, n);
    auto fft = make_complex_fft<T>(n, Direction::Forward);
    if (!fft) return std::unexpected(fft_error_to_underlying(std::move(fft.error())));
    return make_dct4_fft_even<T>(std::move(*fft));
}

template PlanResult<float> plan_dct4<float>(std::uint64_t);
template PlanResult<double> plan_dct4<double>(std::uint64_t);

}  // namespace kelto
