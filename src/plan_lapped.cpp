// Planners built on the DCT-IV (DST-IV, MDCT) and the IMDCT.
#include "mdct/imdct_fft.h"
#include "mdct/mdct_dct4.h"
#include "plan_limits.h"
#include "planner.h"
#include "type4/dst.h"

namespace kelto {

template <class T>
PlanResult<T> plan_dst4(std::uint64_t n) {
    // There is no zero check here because plan_dct4 rejects length 0 itself.
    auto inner = plan_dct4<T>(n);
    if (!inner) return inner;
    return make_dst4_dct4<T>(std::move(*inner));
}

template <class T>
PlanResult<T> plan_mdct(std::uint64_t n) {
    if (n == 0) return std::unexpected(DctError::zero_sized_dct());
    // An odd length such as 7 is refused before the memory check or any planning.
    if (n % 2 == 1) return std::unexpected(DctError::only_even_transform(n));
    if (auto ok = check_plannable_length<T>(n); !ok) return std::unexpected(ok.error());
    auto inner = plan_dct4<T>(n);
    if (!inner) return inner;
    // The length is read back from the planned inner executor rather than taken from n.
    const std::uint64_t len = (*inner)->length();
    // An inner transform shorter than 4 is refused, so the DCT-IV under an MDCT always spans at
    // least 4 points.
    if (len < 4) return std::unexpected(DctError::invalid_size_multiplier(len, 4));
    return make_mdct_dct4<T>(std::move(*inner));
}

template <class T>
PlanResult<T> plan_imdct(std::uint64_t n) {
    if (n == 0) return std::unexpected(DctError::zero_sized_dct());
    if (n % 2 == 1) return std::unexpected(DctError::only_even_transform(n));
    if (auto ok = check_plannable_length<T>(n); !ok) return std::unexpected(ok.error());
    // The IMDCT is built on an FFT directly, without a DCT-IV plan.
    return make_imdct_fft<T>(n);
}

template PlanResult<float> plan_dst4<float>(std::uint64_t);
template PlanResult<double> plan_dst4<double>(std::uint64_t);
template PlanResult<float> plan_mdct<float>(std::uint64_t);
template PlanResult<double> plan_mdct<double>(std::uint64_t);
template PlanResult<float> plan_imdct<float>(std::uint64_t);
template PlanResult<double> plan_imdct<double>(std::uint64_t);

}  // namespace kelto
