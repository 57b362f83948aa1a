// The portable odd-radix DCT-II steps (radix 3, 5, 7, 9, 11, 13) built
// directly, whatever the processor: on an AVX2/FMA processor the constructors
// build the vectorised twins instead, so tests that pin the portable kernels'
// bits or tables go through this.
#pragma once

#include <cstdint>
#include <memory>
#include <utility>

#include "planner.h"
#include "type2/mixed_radix11.h"
#include "type2/mixed_radix13.h"
#include "type2/mixed_radix3q.h"
#include "type2/mixed_radix5.h"
#include "type2/mixed_radix7.h"
#include "type2/mixed_radix9.h"
#include "type2/odd_radix_twiddles.h"

namespace kelto::test {

// n a positive multiple of p, `inner` a DCT-II of n/p.
template <class T, unsigned P>
PlanResult<T> portable_mixed_radix(std::uint64_t n, ExecutorHandle<T> inner) {
    auto t = make_odd_radix_twiddles<T, P>(n, n / P);
    if (!t) return std::unexpected(t.error());
    if constexpr (P == 3)
        return std::make_shared<const Dct2MixedRadix3q<T>>(std::move(t->cos), std::move(t->tan), std::move(inner), n);
    else if constexpr (P == 5)
        return std::make_shared<const Dct2MixedRadix5<T>>(std::move(t->tan), std::move(t->cos), std::move(inner), n);
    else if constexpr (P == 7)
        return std::make_shared<const Dct2MixedRadix7<T>>(std::move(t->tan), std::move(t->cos), std::move(inner), n);
    else if constexpr (P == 9)
        return std::make_shared<const Dct2MixedRadix9<T>>(std::move(t->tan), std::move(t->cos), std::move(inner), n);
    else
        return std::make_shared<const Dct2MixedRadixP<T, P>>(std::move(t->tan), std::move(t->cos), std::move(inner),
                                                            n);
}

template <class T>
PlanResult<T> portable_mixed_radix(unsigned p, std::uint64_t n, ExecutorHandle<T> inner) {
    switch (p) {
        case 3: return portable_mixed_radix<T, 3>(n, std::move(inner));
        case 5: return portable_mixed_radix<T, 5>(n, std::move(inner));
        case 7: return portable_mixed_radix<T, 7>(n, std::move(inner));
        case 9: return portable_mixed_radix<T, 9>(n, std::move(inner));
        case 11: return portable_mixed_radix<T, 11>(n, std::move(inner));
        default: return portable_mixed_radix<T, 13>(n, std::move(inner));
    }
}

}  // namespace kelto::test
