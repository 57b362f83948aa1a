// DST-II planner. DST-II keeps no cache: every call builds its executors anew.
#include "planner.h"
#include "twiddles.h"
#include "type2/dst2_butterfly16.h"
#include "type2/dst2_butterfly2.h"
#include "type2/dst2_butterfly3.h"
#include "type2/dst2_butterfly4.h"
#include "type2/dst2_butterfly5.h"
#include "type2/dst2_butterfly6.h"
#include "type2/dst2_butterfly7.h"
#include "type2/dst2_butterfly8.h"
#include "type2/dst2_butterfly9.h"
#include "type2/dst_fft.h"
#include "type2/dst_radix3.h"
#include "type2/dst2_split_radix.h"

namespace kelto {

template <class T>
PlanResult<T> plan_dst2(std::uint64_t n) {
    if (n == 0) return std::unexpected(DctError::zero_sized_dct());
    // Lengths with a fixed butterfly kernel are matched before any rule below, so 4, 8 and 16
    // never reach the split-radix branch.
    switch (n) {
        case 2: return std::make_shared<const Dst2Butterfly2<T>>();
        case 3: return std::make_shared<const Dst2Butterfly3<T>>();
        case 4: return make_dst2_butterfly4<T>();
        // (cos, sin) of pi/10 and 3pi/10, and of pi/12, each from one sincospi
        // call at the negated fraction.
        case 5:
            return std::make_shared<const Dst2Butterfly5<T>>(
                std::array<Complex<T>, 2>{tw<T>(T(1) / T(10)), tw<T>(T(3) / T(10))});
        case 6: return std::make_shared<const Dst2Butterfly6<T>>(std::array<Complex<T>, 1>{tw<T>(T(1) / T(12))});
        case 7: return make_dst2_butterfly7<T>();
        case 8: return make_dst2_butterfly8<T>();
        case 9: return make_dst2_butterfly9<T>();
        case 16: return make_dst2_butterfly16<T>();
        default: break;
    }
    // Powers of two from 32 up, since 2, 4, 8 and 16 are matched above: N = 32 combines DCT-II
    // plans of lengths 16 and 8.
    if (n >= 3 && (n & (n - 1)) == 0) {
        auto half = plan_dct2<T>(n / 2);
        // A failed sub-plan is returned unchanged, so the split-radix executor is built only when
        // both sub-plans exist.
        if (!half) return half;
        auto quarter = plan_dct2<T>(n / 4);
        if (!quarter) return quarter;
        return make_dst2_split_radix<T>(n, std::move(*half), std::move(*quarter));
    }
    // Multiples of 3 up to 24 that have no fixed kernel (12, 15, 18, 21 and 24) wrap a DST-II of
    // N/3; for example, 12 wraps the length-4 kernel.
    if (n <= 24 && n % 3 == 0) {
        auto inner = plan_dst2<T>(n / 3);
        if (!inner) return inner;
        return make_dst2_radix3<T>(std::move(*inner));
    }
    // Every other length, such as 10, 27 or 48, goes through the FFT-based kernel.
    return make_dst2_fft<T>(n);
}

template PlanResult<float> plan_dst2<float>(std::uint64_t);
template PlanResult<double> plan_dst2<double>(std::uint64_t);

}  // namespace kelto
