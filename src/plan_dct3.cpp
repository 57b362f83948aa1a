// DCT-III planner.
#include <memory>
#include <utility>

#include "dct3_cache.h"
#include "planner.h"
#include "type3/butterfly1.h"
#include "type3/fft.h"
#include "type3/mixed_radix3.h"
#include "type3/mixed_radix5.h"
#include "type3/mixed_radix7.h"
#include "type3/mixed_radix9.h"
#include "type3/split_radix.h"

namespace kelto {

template <class T>
PlanResult<T> plan_dct3(std::uint64_t n) {
    if (n == 0) return std::unexpected(DctError::zero_sized_dct());
    if (n == 1) return std::make_shared<const Dct3Butterfly1<T>>();
    // A cached executor for n is returned before any new planning.
    if (auto cached = dct3_cached<T>(n)) return std::move(*cached);
    // Mixed radix 9, 7, 5 and 3 (first divisor wins).
    using Make = PlanResult<T> (*)(ExecutorHandle<T>);
    const std::pair<std::uint64_t, Make> radices[] = {{9, &make_dct3_mixed_radix9<T>},
                                                      {7, &make_dct3_mixed_radix7<T>},
                                                      {5, &make_dct3_mixed_radix5<T>},
                                                      {3, &make_dct3_mixed_radix3<T>}};
    // Divisors are tried in the order 9, 7, 5, 3, so 45 takes radix 9 over a DCT-III of 5, and 63
    // takes radix 9 over 7.
    for (const auto& [radix, make] : radices) {
        if (n % radix != 0) continue;
        auto inner = plan_dct3<T>(n / radix);
        if (!inner) return inner;
        return make(std::move(*inner));
    }
    // n is at least 2 here, and the test holds only for powers of two. For example, 8 splits into
    // DCT-IIIs of 4 and 2.
    if ((n & (n - 1)) == 0) {
        auto half = plan_dct3<T>(n / 2);
        if (!half) return half;
        auto quarter = plan_dct3<T>(n / 4);
        if (!quarter) return quarter;
        return make_dct3_split_radix<T>(n, std::move(*half), std::move(*quarter));
    }
    // Lengths with no divisor among 9, 7, 5 and 3 that are not powers of two, such as 22 when it
    // is not cached, fall to the FFT.
    return make_dct3_fft<T>(n);
}

template PlanResult<float> plan_dct3<float>(std::uint64_t);
template PlanResult<double> plan_dct3<double>(std::uint64_t);

}  // namespace kelto
