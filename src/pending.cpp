#include "pending.h"

#include "panic.h"

#include "type1/dct1_fft.h"
#include "type2/dct2_fft.h"
#include "type7/dct7_fft.h"
#include "type7/dst7_fft.h"

namespace kelto {

template <class T>
PlanResult<T> plan_pending_via_fft(TransformKind kind, std::uint64_t n) {
    switch (kind) {
        case TransformKind::Dct1: return make_dct1_fft<T>(n);
        case TransformKind::Dct2: return make_dct2_fft<T>(n);
        case TransformKind::Dct7: return make_dct7_fft<T>(n);
        case TransformKind::Dst7: return make_dst7_fft<T>(n);
        default: break;
    }
    panic("no FFT-based executor to stand in for this kind");
}

template PlanResult<float> plan_pending_via_fft<float>(TransformKind, std::uint64_t);
template PlanResult<double> plan_pending_via_fft<double>(TransformKind, std::uint64_t);

}  // namespace kelto
