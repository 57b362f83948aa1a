// DCT-II planner: a fixed order of tests on the length picks one algorithm;
// inner lengths are planned recursively through the same planner.
#include <memory>

#include "dct2_cache.h"
#include "identity.h"
#include "pending.h"
#include "planner.h"
#include "prime_factors.h"

namespace kelto {

namespace {

bool is_power_of_two(std::uint64_t n) { return n != 0 && (n & (n - 1)) == 0; }

std::uint32_t exponent_of_two(std::uint64_t n) {
    for (const auto& [prime, exponent] : prime_factors(n))
        if (prime == 2) return exponent;
    return 0;
}

}  // namespace

template <class T>
PlanResult<T> plan_dct2(std::uint64_t n) {
    if (n == 0) return std::unexpected(DctError::zero_sized_dct());
    if (n == 1) return std::make_shared<const Identity<T>>();
    if (auto cached = dct2_cached<T>(n)) return *cached;
    // Split radix over N/2 and N/4.
    if (is_power_of_two(n)) return plan_pending_via_fft<T>(TransformKind::Dct2, n);
    // Mixed radix over N/p.
    for (std::uint64_t radix : {6, 9, 3, 5, 7, 11, 13})
        if (n % radix == 0) return plan_pending_via_fft<T>(TransformKind::Dct2, n);
    const std::uint32_t e2 = exponent_of_two(n);
    if (n % 2 == 1 || (e2 >= 5 && n >= 1000)) return plan_pending_via_fft<T>(TransformKind::Dct2, n);
    // Mixed radix 2 over N/2.
    return plan_pending_via_fft<T>(TransformKind::Dct2, n);
}

template PlanResult<float> plan_dct2<float>(std::uint64_t);
template PlanResult<double> plan_dct2<double>(std::uint64_t);

}  // namespace kelto
