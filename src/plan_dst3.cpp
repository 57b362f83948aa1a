// DST-III planner.
#include "pending.h"
#include "planner.h"
#include "dst3.h"

namespace kelto {

template <class T>
PlanResult<T> plan_dst3(std::uint64_t n) {
    if (n == 0) return std::unexpected(DctError::zero_sized_dct());
    // The cached butterflies 2, 3, 4, 5, 8, 16 and split radix for powers of two.
    const bool cached = n == 2 || n == 3 || n == 4 || n == 5 || n == 8 || n == 16;
    if (cached || (n >= 3 && (n & (n - 1)) == 0)) return plan_pending_via_fft<T>(TransformKind::Dst3, n);
    return make_dst3_fft<T>(n);
}

template PlanResult<float> plan_dst3<float>(std::uint64_t);
template PlanResult<double> plan_dst3<double>(std::uint64_t);

}  // namespace kelto
