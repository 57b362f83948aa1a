// DCT-I planner: fixed short lengths, the FFT for even lengths, one
// split-radix step for odd ones.
#include "pending.h"
#include "planner.h"
#include "type1/fft.h"
#include "type1/split_radix.h"

namespace kelto {

template <class T>
PlanResult<T> plan_dct1(std::uint64_t n) {
    if (n < 2) return std::unexpected(DctError::minimum_points(2, "DCT-I"));
    // The fixed-length butterflies.
    if (n <= 9 || n == 17) return plan_pending_via_fft<T>(TransformKind::Dct1, n);
    if (n % 2 == 0) return make_dct1_fft<T>(n);
    const std::uint64_t half = (n - 1) / 2;
    auto dct1 = plan_dct1<T>(half + 1);
    if (!dct1) return dct1;
    auto dct3 = plan_dct3<T>(half);
    if (!dct3) return dct3;
    return make_dct1_split_radix<T>(n, std::move(*dct1), std::move(*dct3));
}

template PlanResult<float> plan_dct1<float>(std::uint64_t);
template PlanResult<double> plan_dct1<double>(std::uint64_t);

}  // namespace kelto
