/*
 * Assembles a DCT-II of n = 6m from existing steps and computes nothing itself. The even inner
 * transform becomes a radix-3 DCT-II of n/2, the odd one a radix-3 DCT-IV of n/2, and a radix-2
 * fold joins the two into length n. The two public builders differ only in which three builder
 * functions they pass to build.
 */
#include "type2/mixed_radix6.h"

#include <utility>

#include "checked.h"
#include "panic.h"
#include "type2/mixed_radix2.h"
#include "type2/mixed_radix3q.h"
#include "type4/radix3.h"

namespace kelto {

namespace {

constexpr const char* kSixthMismatch = "Invalid DCT was received, third size is not multiple of full size";

template <class T>
void check_sixths(std::uint64_t n, const ExecutorHandle<T>& even, const ExecutorHandle<T>& odd) {
    // The product is checked, so an inner length above UINT64_MAX/6 panics instead of wrapping;
    // for n = 12 both inner lengths must be 2.
    const auto six_m = checked_mul(even->length(), 6);
    if (n == 0 || !six_m) panic(kSixthMismatch);
    assert_eq(n, *six_m, kSixthMismatch);
    assert_eq(n / 6, odd->length(), kSixthMismatch);
}

// Function-pointer types let the dispatching and the portable entry points share one build path.
template <class T>
using Step = PlanResult<T> (*)(std::uint64_t, ExecutorHandle<T>);
template <class T>
using Fold = PlanResult<T> (*)(std::uint64_t, ExecutorHandle<T>, ExecutorHandle<T>);

template <class T>
PlanResult<T> build(std::uint64_t n, ExecutorHandle<T> even, ExecutorHandle<T> odd, Step<T> dct2_radix3,
                    Step<T> dct4_radix3, Fold<T> fold) {
    check_sixths(n, even, odd);
    // even is built first; if that fails, odd has not been used yet and is released when build
    // returns.
    auto half_even = dct2_radix3(n / 2, std::move(even));
    if (!half_even) return half_even;
    auto half_odd = dct4_radix3(n / 2, std::move(odd));
    if (!half_odd) return half_odd;
    // Both halves are built at n/2 and handed over to the fold, which produces the length-n step.
    return fold(n, std::move(*half_even), std::move(*half_odd));
}

}  // namespace

template <class T>
PlanResult<T> make_dct2_mixed_radix6(std::uint64_t n, ExecutorHandle<T> even, ExecutorHandle<T> odd) {
    return build<T>(n, std::move(even), std::move(odd), make_dct2_mixed_radix3<T>, make_dct4_radix3<T>,
                    make_dct2_mixed_radix2<T>);
}

template <class T>
PlanResult<T> make_portable_dct2_mixed_radix6(std::uint64_t n, ExecutorHandle<T> even, ExecutorHandle<T> odd) {
    return build<T>(n, std::move(even), std::move(odd), make_portable_dct2_mixed_radix3<T>,
                    make_portable_dct4_radix3<T>, make_portable_dct2_mixed_radix2<T>);
}

template PlanResult<float> make_dct2_mixed_radix6<float>(std::uint64_t, ExecutorHandle<float>, ExecutorHandle<float>);
template PlanResult<double> make_dct2_mixed_radix6<double>(std::uint64_t, ExecutorHandle<double>,
                                                           ExecutorHandle<double>);
template PlanResult<float> make_portable_dct2_mixed_radix6<float>(std::uint64_t, ExecutorHandle<float>,
                                                                  ExecutorHandle<float>);
template PlanResult<double> make_portable_dct2_mixed_radix6<double>(std::uint64_t, ExecutorHandle<double>,
                                                                    ExecutorHandle<double>);

}  // namespace kelto
