// DCT-IV planner.
#include "dct4_cache.h"
#include "fft_engine.h"
#include "planner.h"
#include "type4/fft.h"
#include "type4/fft_even.h"
#include "type4/mixed_radix2.h"
#include "type4/radix11.h"
#include "type4/radix13.h"
#include "type4/radix17.h"
#include "type4/radix19.h"
#include "type4/radix2.h"
#include "type4/radix3.h"
#include "type4/radix5.h"
#include "type4/radix7.h"
#include "type4/radix9.h"

namespace kelto {

namespace {

// Builds a DCT-IV executor of length N around an already planned DCT-IV executor of length N
// divided by the step's radix.
template <class T>
using RadixMaker = PlanResult<T> (*)(std::uint64_t, ExecutorHandle<T>);

// The radix tests in their order: the first radix that divides N is taken.
template <class T>
struct RadixStep {
    std::uint64_t radix;
    RadixMaker<T> make;
};

// Order matters because only the first dividing radix is used: 9 comes before 3, so an uncached N
// = 18 takes the radix-9 kernel over a length-2 inner plan, and 3 is tried last.
template <class T>
constexpr RadixStep<T> kRadixSteps[] = {
    {9, &make_dct4_radix9<T>},   {7, &make_dct4_radix7<T>},   {5, &make_dct4_radix5<T>},
    {11, &make_dct4_radix11<T>}, {13, &make_dct4_radix13<T>}, {17, &make_dct4_radix17<T>},
    {19, &make_dct4_radix19<T>}, {3, &make_dct4_radix3<T>},
};

}  // namespace

template <class T>
PlanResult<T> plan_dct4(std::uint64_t n) {
    if (n == 0) return std::unexpected(DctError::zero_sized_dct());
    // A cache hit is returned at once, before any radix or FFT is chosen.
    if (auto cached = dct4_cached<T>(n)) return std::move(*cached);
    for (const RadixStep<T>& step : kRadixSteps<T>) {
        if (n % step.radix != 0) continue;
        // Recursion, for uncached lengths: N = 45 takes radix 9, then 5 takes radix 5, then 1
        // falls through to the odd branch.
        auto inner = plan_dct4<T>(n / step.radix);
        if (!inner) return inner;
        return step.make(n, std::move(*inner));
    }
    if (n % 2 == 1) {
        auto fft = make_real_fft<T>(n);
        if (!fft) return std::unexpected(fft_error_to_underlying(std::move(fft.error())));
        return make_dct4_odd<T>(std::move(*fft));
    }
    // Reached only by even N with no listed radix. Powers of two are one case: N = 8 halves to a
    // DCT-II of 4. Twice an odd number is the other: N = 46 halves to 23. N = 92 goes on to the
    // complex FFT.
    if ((n & (n - 1)) == 0 || n % 4 == 2) {
        auto inner = plan_dct2<T>(n / 2);
        if (!inner) return inner;
        if ((n & (n - 1)) == 0) return make_dct4_radix2<T>(n, std::move(*inner));
        return make_dct4_mixed_radix2<T>(n, std::move(*inner));
    }
    auto fft = make_complex_fft<T>(n, Direction::Forward);
    if (!fft) return std::unexpected(fft_error_to_underlying(std::move(fft.error())));
    return make_dct4_fft_even<T>(std::move(*fft));
}

template PlanResult<float> plan_dct4<float>(std::uint64_t);
template PlanResult<double> plan_dct4<double>(std::uint64_t);

}  // namespace kelto
