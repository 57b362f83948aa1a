// DCT-I planner: fixed short lengths, the FFT for even lengths, one
// split-radix step for odd ones.
#include <array>
#include <memory>

#include "planner.h"
#include "trig.h"
#include "type1/butterfly17.h"
#include "type1/butterfly2.h"
#include "type1/butterfly3.h"
#include "type1/butterfly4.h"
#include "type1/butterfly5.h"
#include "type1/butterfly6.h"
#include "type1/butterfly7.h"
#include "type1/butterfly8.h"
#include "type1/butterfly9.h"
#include "type1/fft.h"
#include "type1/split_radix.h"

namespace kelto {

template <class T>
PlanResult<T> plan_dct1(std::uint64_t n) {
    // Lengths 0 and 1 both fail, reporting a minimum of 2 for DCT-I.
    if (n < 2) return std::unexpected(DctError::minimum_points(2, "DCT-I"));
    // The fixed-length butterflies, new at every request.
    switch (n) {
        case 2: return std::make_shared<const Dct1Butterfly2<T>>();
        case 3: return std::make_shared<const Dct1Butterfly3<T>>();
        case 4: return std::make_shared<const Dct1Butterfly4<T>>();
        case 5: return std::make_shared<const Dct1Butterfly5<T>>();
        case 6:
            // 2cos(pi/5) and 2cos(2pi/5) as fixed values, no trigonometry.
            return std::make_shared<const Dct1Butterfly6<T>>(
                std::array<T, 2>{T(1.618033988749895), T(0.6180339887498949)});
        case 7: return std::make_shared<const Dct1Butterfly7<T>>();
        case 8: return make_dct1_butterfly8<T>();
        case 9: {
            // These become 2cos(pi/8) and 2cos(3pi/8), computed in T at each request.
            const T a = cospi(T(1) / T(8));
            const T b = cospi(T(3) / T(8));
            return std::make_shared<const Dct1Butterfly9<T>>(std::array<T, 2>{a + a, b + b});
        }
        case 17: return make_dct1_butterfly17<T>();
        default: break;
    }
    // Even lengths without a fixed butterfly, such as 10, go to the FFT executor.
    if (n % 2 == 0) return make_dct1_fft<T>(n);
    // An odd n = 2 * half + 1 splits into a DCT-I of half + 1 and a DCT-III of half. For example,
    // n = 11 plans a DCT-I of 6 (a butterfly) and a DCT-III of 5.
    const std::uint64_t half = (n - 1) / 2;
    auto dct1 = plan_dct1<T>(half + 1);
    // A failure from either inner plan is returned as is. half + 1 is below n, so the recursion
    // shrinks: 19 recurses to 10, which goes to the FFT.
    if (!dct1) return dct1;
    auto dct3 = plan_dct3<T>(half);
    if (!dct3) return dct3;
    return make_dct1_split_radix<T>(n, std::move(*dct1), std::move(*dct3));
}

template PlanResult<float> plan_dct1<float>(std::uint64_t);
template PlanResult<double> plan_dct1<double>(std::uint64_t);

}  // namespace kelto
