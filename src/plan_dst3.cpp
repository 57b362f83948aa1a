// DST-III planner.
#include <memory>
#include <utility>

#include "dst3.h"
#include "dst3_cache.h"
#include "planner.h"
#include "type3/split_radix.h"

namespace kelto {

template <class T>
PlanResult<T> plan_dst3(std::uint64_t n) {
    if (n == 0) return std::unexpected(DctError::zero_sized_dct());
    // A cached executor is returned before the split-radix test.
    if (auto cached = dst3_cached<T>(n)) return std::move(*cached);
    // Powers of two from 4 up (n >= 3 excludes 1 and 2): N = 4 combines DCT-III plans of lengths 2
    // and 1.
    if (n >= 3 && (n & (n - 1)) == 0) {
        auto half = plan_dct3<T>(n / 2);
        if (!half) return half;
        auto quarter = plan_dct3<T>(n / 4);
        if (!quarter) return quarter;
        auto state = Dst3SplitRadix<T>::create(n, std::move(*half), std::move(*quarter));
        // State creation can fail; its error is passed on and no executor is made.
        if (!state) return std::unexpected(state.error());
        return std::make_shared<const Dst3SplitRadix<T>>(std::move(*state));
    }
    return make_dst3_fft<T>(n);
}

template PlanResult<float> plan_dst3<float>(std::uint64_t);
template PlanResult<double> plan_dst3<double>(std::uint64_t);

}  // namespace kelto
