/*
 * Picks the radix-11 DCT-II builder by processor: the vectorised one on AVX2/FMA hardware,
 * otherwise the portable Dct2MixedRadixP frame. The portable class and builder are instantiated
 * for float and double.
 */
#include "type2/mixed_radix11.h"

#include <utility>

#include "avx/type2/mixed_radix.h"
#include "cpu_features.h"

namespace kelto {

template <class T>
PlanResult<T> make_dct2_mixed_radix11(std::uint64_t n, ExecutorHandle<T> inner) {
    if (cpu_has_avx2_fma()) {
        using C = Dct2OddRadixConstants<T, 11>;
        // The vectorised builder is reached only after N and the inner length pass these checks.
        if (n == 0 || n % 11 != 0) panic(C::kNotDivisible);
        // An inner length other than N/11 would give wrong values without an error.
        assert_eq(inner->length(), n / 11, C::kInnerMismatch);
        return make_avx_dct2_mixed_radix11(n, std::move(inner));
    }
    return dct2_radix_p::make<T, 11>(n, std::move(inner));
}

template class Dct2MixedRadixP<float, 11>;
template class Dct2MixedRadixP<double, 11>;
template PlanResult<float> make_dct2_mixed_radix11<float>(std::uint64_t, ExecutorHandle<float>);
template PlanResult<double> make_dct2_mixed_radix11<double>(std::uint64_t, ExecutorHandle<double>);

}  // namespace kelto
