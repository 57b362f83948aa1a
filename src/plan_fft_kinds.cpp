// Planners of the kinds computed through one real FFT of a related length
// (DST-I, DCT/DST-V, -VI, DCT-VIII, DST-VIII), and of DCT-VII and DST-VII,
// whose short lengths have fixed kernels.
#include "pending.h"
#include "planner.h"
#include "type1/dst.h"
#include "type5/dct_fft.h"
#include "type5/dst_fft.h"
#include "type6/dct_fft.h"
#include "type6/dst_fft.h"
#include "type7/dct_fft.h"
#include "type7/dst_fft.h"
#include "type8/dct_fft.h"
#include "type8/dst_fft.h"

namespace kelto {

namespace {

template <class T, PlanResult<T> (*make)(std::uint64_t)>
PlanResult<T> plan_nonzero(std::uint64_t n) {
    if (n == 0) return std::unexpected(DctError::zero_sized_dct());
    return make(n);
}

}  // namespace

template <class T> PlanResult<T> plan_dst1(std::uint64_t n) { return plan_nonzero<T, make_dst1_fft<T>>(n); }
template <class T> PlanResult<T> plan_dct5(std::uint64_t n) { return plan_nonzero<T, make_dct5_fft<T>>(n); }
template <class T> PlanResult<T> plan_dst5(std::uint64_t n) { return plan_nonzero<T, make_dst5_fft<T>>(n); }
template <class T> PlanResult<T> plan_dct6(std::uint64_t n) { return plan_nonzero<T, make_dct6_fft<T>>(n); }
template <class T> PlanResult<T> plan_dst6(std::uint64_t n) { return plan_nonzero<T, make_dst6_fft<T>>(n); }
template <class T> PlanResult<T> plan_dct8(std::uint64_t n) { return plan_nonzero<T, make_dct8_fft<T>>(n); }
template <class T> PlanResult<T> plan_dst8(std::uint64_t n) { return plan_nonzero<T, make_dst8_fft<T>>(n); }

template <class T>
PlanResult<T> plan_dct7(std::uint64_t n) {
    if (n == 0) return std::unexpected(DctError::zero_sized_dct());
    // Fixed kernels of lengths 2, 3, 4 and 8.
    if (n == 2 || n == 3 || n == 4 || n == 8) return plan_pending_via_fft<T>(TransformKind::Dct7, n);
    return make_dct7_fft<T>(n);
}

template <class T>
PlanResult<T> plan_dst7(std::uint64_t n) {
    if (n == 0) return std::unexpected(DctError::zero_sized_dct());
    // Fixed kernels of lengths 2 to 8 and 16.
    if ((n >= 2 && n <= 8) || n == 16) return plan_pending_via_fft<T>(TransformKind::Dst7, n);
    return make_dst7_fft<T>(n);
}

#define KELTO_INSTANTIATE(fn)                                  \
    template PlanResult<float> fn<float>(std::uint64_t);       \
    template PlanResult<double> fn<double>(std::uint64_t);
KELTO_INSTANTIATE(plan_dst1)
KELTO_INSTANTIATE(plan_dct5)
KELTO_INSTANTIATE(plan_dst5)
KELTO_INSTANTIATE(plan_dct6)
KELTO_INSTANTIATE(plan_dst6)
KELTO_INSTANTIATE(plan_dct7)
KELTO_INSTANTIATE(plan_dst7)
KELTO_INSTANTIATE(plan_dct8)
KELTO_INSTANTIATE(plan_dst8)
#undef KELTO_INSTANTIATE

}  // namespace kelto
