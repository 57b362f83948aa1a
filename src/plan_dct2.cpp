// DCT-II planner: a fixed order of tests on the length picks one algorithm;
// inner lengths are planned recursively through the same planner.
#include <memory>

#include "dct2_cache.h"
#include "identity.h"
#include "planner.h"
#include "prime_factors.h"
#include "type2/dct_fft.h"
#include "type2/mixed_radix11.h"
#include "type2/mixed_radix13.h"
#include "type2/mixed_radix2.h"
#include "type2/mixed_radix3q.h"
#include "type2/mixed_radix5.h"
#include "type2/mixed_radix6.h"
#include "type2/mixed_radix7.h"
#include "type2/mixed_radix9.h"
#include "type2/split_radix.h"

namespace kelto {

namespace {

bool is_power_of_two(std::uint64_t n) { return n != 0 && (n & (n - 1)) == 0; }

std::uint32_t exponent_of_two(std::uint64_t n) {
    for (const auto& [prime, exponent] : prime_factors(n))
        if (prime == 2) return exponent;
    return 0;
}

template <class T>
using MixedRadixConstructor = PlanResult<T> (*)(std::uint64_t, ExecutorHandle<T>);

template <class T>
PlanResult<T> plan_mixed_radix(std::uint64_t n, std::uint64_t radix, MixedRadixConstructor<T> make) {
    auto inner = plan_dct2<T>(n / radix);
    if (!inner) return inner;
    return make(n, std::move(*inner));
}

// The fold steps: the DCT-II and the DCT-IV of n/parts. Radix 2 (parts 2)
// takes its even outputs from the first and its odd ones from the second;
// radix 6 (parts 6) is that step over radix-3 steps of both kinds.
template <class T>
using FoldConstructor = PlanResult<T> (*)(std::uint64_t, ExecutorHandle<T>, ExecutorHandle<T>);

template <class T>
PlanResult<T> plan_fold(std::uint64_t n, std::uint64_t parts, FoldConstructor<T> make) {
    auto even = plan_dct2<T>(n / parts);
    if (!even) return even;
    auto odd = plan_dct4<T>(n / parts);
    if (!odd) return odd;
    return make(n, std::move(*even), std::move(*odd));
}

template <class T>
PlanResult<T> plan_split_radix(std::uint64_t n) {
    auto half = plan_dct2<T>(n / 2);
    if (!half) return half;
    auto quarter = plan_dct2<T>(n / 4);
    if (!quarter) return quarter;
    return make_dct2_split_radix<T>(n, std::move(*half), std::move(*quarter));
}

}  // namespace

template <class T>
PlanResult<T> plan_dct2(std::uint64_t n) {
    if (n == 0) return std::unexpected(DctError::zero_sized_dct());
    if (n == 1) return std::make_shared<const Identity<T>>();
    if (auto cached = dct2_cached<T>(n)) return *cached;
    if (is_power_of_two(n)) return plan_split_radix<T>(n);
    if (n % 6 == 0) return plan_fold<T>(n, 6, make_dct2_mixed_radix6<T>);
    const std::pair<std::uint64_t, MixedRadixConstructor<T>> radices[] = {
        {9, make_dct2_mixed_radix9<T>},  {3, make_dct2_mixed_radix3<T>},  {5, make_dct2_mixed_radix5<T>},
        {7, make_dct2_mixed_radix7<T>},  {11, make_dct2_mixed_radix11<T>}, {13, make_dct2_mixed_radix13<T>},
    };
    for (const auto& [radix, make] : radices)
        if (n % radix == 0) return plan_mixed_radix<T>(n, radix, make);
    const std::uint32_t e2 = exponent_of_two(n);
    if (n % 2 == 1 || (e2 >= 5 && n >= 1000)) return make_dct2_fft<T>(n);
    // An even length whose odd part has no butterfly would end every
    // decomposition in FFT-based leaves; from 128 up one FFT of the whole
    // length is faster than those many short ones.
    if (n >= 128 && !is_dct2_cached_length(n >> e2)) return make_dct2_fft<T>(n);
    // Divisible by 4: the split radix (n/2 + 2 x n/4); otherwise one radix-2
    // step (the DCT-II and the DCT-IV of n/2).
    if (n % 4 == 0) return plan_split_radix<T>(n);
    return plan_fold<T>(n, 2, make_dct2_mixed_radix2<T>);
}

template PlanResult<float> plan_dct2<float>(std::uint64_t);
template PlanResult<double> plan_dct2<double>(std::uint64_t);

}  // namespace kelto
