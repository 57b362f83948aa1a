// DCT-III planner.
#include "pending.h"
#include "planner.h"
#include "type3/fft.h"

namespace kelto {

namespace {

bool is_dct3_cached_length(std::uint64_t n) {
    switch (n) {
        case 2: case 3: case 4: case 5: case 6: case 7: case 8: case 9: case 10: case 11: case 12: case 13:
        case 14: case 15: case 16: case 18: case 20: case 21: case 24: case 26: case 28: case 30: case 32:
        case 35: case 36: case 64:
            return true;
        default: return false;
    }
}

}  // namespace

template <class T>
PlanResult<T> plan_dct3(std::uint64_t n) {
    if (n == 0) return std::unexpected(DctError::zero_sized_dct());
    // Length 1, the cached butterflies, mixed radix 9, 7, 5, 3 and split radix.
    if (n == 1 || is_dct3_cached_length(n)) return plan_pending_via_fft<T>(TransformKind::Dct3, n);
    for (std::uint64_t radix : {9, 7, 5, 3})
        if (n % radix == 0) return plan_pending_via_fft<T>(TransformKind::Dct3, n);
    if ((n & (n - 1)) == 0) return plan_pending_via_fft<T>(TransformKind::Dct3, n);
    return make_dct3_fft<T>(n);
}

template PlanResult<float> plan_dct3<float>(std::uint64_t);
template PlanResult<double> plan_dct3<double>(std::uint64_t);

}  // namespace kelto
