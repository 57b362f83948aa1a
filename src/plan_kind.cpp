/*
 * Plans any of the sixteen kinds in one place. The length is first checked against the memory and
 * overflow limits. Then the kind's own planner builds the executor tree, and a successful tree is
 * handed to the scaling wrapper.
 */
#include "plan_limits.h"
#include "planner.h"

namespace kelto {

template <class T>
PlanResult<T> plan_kind(TransformKind kind, std::uint64_t n, Scaling scaling) {
    // The limit check runs before any planner, so no recursive plan starts on a length that could
    // never fit.
    if (auto ok = check_plannable_length<T>(n); !ok) return std::unexpected(ok.error());
    PlanResult<T> planned = [&]() -> PlanResult<T> {
        switch (kind) {
            case TransformKind::Dct1: return plan_dct1<T>(n);
            case TransformKind::Dst1: return plan_dst1<T>(n);
            case TransformKind::Dct2: return plan_dct2<T>(n);
            case TransformKind::Dct3: return plan_dct3<T>(n);
            case TransformKind::Dct4: return plan_dct4<T>(n);
            case TransformKind::Dst2: return plan_dst2<T>(n);
            case TransformKind::Dst3: return plan_dst3<T>(n);
            case TransformKind::Dst4: return plan_dst4<T>(n);
            case TransformKind::Dct5: return plan_dct5<T>(n);
            case TransformKind::Dst5: return plan_dst5<T>(n);
            case TransformKind::Dct6: return plan_dct6<T>(n);
            case TransformKind::Dst6: return plan_dst6<T>(n);
            case TransformKind::Dct7: return plan_dct7<T>(n);
            case TransformKind::Dst7: return plan_dst7<T>(n);
            case TransformKind::Dct8: return plan_dct8<T>(n);
            case TransformKind::Dst8: return plan_dst8<T>(n);
        }
        // Reached only for a kind value outside the listed enumerators, which is then planned as a
        // DCT-II.
        return plan_dct2<T>(n);
    }();
    // A planning error is returned before any scaling is applied.
    if (!planned) return planned;
    return wrap_scaling<T>(std::move(*planned), kind, scaling);
}

template PlanResult<float> plan_kind<float>(TransformKind, std::uint64_t, Scaling);
template PlanResult<double> plan_kind<double>(TransformKind, std::uint64_t, Scaling);

}  // namespace kelto
