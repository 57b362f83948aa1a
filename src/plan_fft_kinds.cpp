// Planners of the kinds computed through one real FFT of a related length
// (DST-I, DCT/DST-V, -VI, DCT-VIII, DST-VIII), and of DCT-VII and DST-VII,
// whose short lengths have fixed kernels.
#include <array>
#include <memory>

#include "planner.h"
#include "trig.h"
#include "type1/dst.h"
#include "type5/dct_fft.h"
#include "type5/dst_fft.h"
#include "type6/dct_fft.h"
#include "type6/dst_fft.h"
#include "type7/dct7_butterfly2.h"
#include "type7/dct7_butterfly3.h"
#include "type7/dct7_butterfly4.h"
#include "type7/dct7_butterfly8.h"
#include "type7/dct_fft.h"
#include "type7/dst7_butterfly16.h"
#include "type7/dst7_butterfly2.h"
#include "type7/dst7_butterfly3.h"
#include "type7/dst7_butterfly4.h"
#include "type7/dst7_butterfly5.h"
#include "type7/dst7_butterfly6.h"
#include "type7/dst7_butterfly7.h"
#include "type7/dst7_butterfly8.h"
#include "type7/dst_fft.h"
#include "type8/dct_fft.h"
#include "type8/dst_fft.h"

namespace kelto {

namespace {

// Shared body of the seven single-kernel planners: rejects length 0, then hands N to the FFT-based
// maker given as a template argument.
template <class T, PlanResult<T> (*make)(std::uint64_t)>
PlanResult<T> plan_nonzero(std::uint64_t n) {
    if (n == 0) return std::unexpected(DctError::zero_sized_dct());
    return make(n);
}

}  // namespace

// Each of these seven only rejects zero; every nonzero length, however small, goes to the
// FFT-based kernel.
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
    // Fixed kernels of lengths 2, 3, 4 and 8, new at every request; their
    // constants come from the f64 cosine in both precisions.
    auto c = [](double num, double den) { return T(cospi(num / den)); };
    switch (n) {
        // The length-N kernel takes cos(k*pi/(2N-1)) for k = 1 to N-1: N = 3 gives k/5 for k = 1,
        // 2, and N = 4 gives k/7 for k = 1 to 3.
        case 2: return std::make_shared<const Dct7Butterfly2<T>>(std::array<T, 1>{c(1, 3)});
        case 3: return std::make_shared<const Dct7Butterfly3<T>>(std::array<T, 2>{c(1, 5), c(2, 5)});
        case 4: return std::make_shared<const Dct7Butterfly4<T>>(std::array<T, 3>{c(1, 7), c(2, 7), c(3, 7)});
        case 8: return make_dct7_butterfly8<T>();
        default: break;
    }
    // Length 1 and every length besides 2, 3, 4 and 8, for example 5 or 16, go through the
    // FFT-based kernel.
    return make_dct7_fft<T>(n);
}

template <class T>
PlanResult<T> plan_dst7(std::uint64_t n) {
    if (n == 0) return std::unexpected(DctError::zero_sized_dct());
    // Fixed kernels of lengths 2 to 8 and 16, new at every request; their
    // constants come from the f64 sine in both precisions.
    auto s = [](double num, double den) { return T(sinpi(num / den)); };
    switch (n) {
        // The length-N kernel takes sin(k*pi/(2N+1)) for k = 1 to N: N = 2 gives 1/5 and 2/5 of
        // pi, and N = 3 gives 1/7 to 3/7.
        case 2: return std::make_shared<const Dst7Butterfly2<T>>(std::array<T, 2>{s(1, 5), s(2, 5)});
        case 3: return std::make_shared<const Dst7Butterfly3<T>>(std::array<T, 3>{s(1, 7), s(2, 7), s(3, 7)});
        // From length 4 on, the makers take no arguments and supply the constants themselves.
        case 4: return make_dst7_butterfly4<T>();
        case 5: return make_dst7_butterfly5<T>();
        case 6: return make_dst7_butterfly6<T>();
        case 7: return make_dst7_butterfly7<T>();
        case 8: return make_dst7_butterfly8<T>();
        case 16: return make_dst7_butterfly16<T>();
        default: break;
    }
    // Length 1 and lengths such as 9 or 32 fall to the FFT-based kernel.
    return make_dst7_fft<T>(n);
}

// Instantiates one planner for float and double; every planner in this file is listed below.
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
