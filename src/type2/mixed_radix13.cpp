#include "type2/mixed_radix13.h"

#include <utility>

#include "avx/type2/mixed_radix.h"
#include "cpu_features.h"

namespace kelto {

// c_k = cos(2 pi k/13) and s_k = sin(pi k/13) as the butterfly uses them (c3,
template <class T>
PlanResult<T> make_dct2_mixed_radix13(std::uint64_t n, ExecutorHandle<T> inner) {
    if (cpu_has_avx2_fma()) {
        using C = Dct2OddRadixConstants<T, 13>;
        if (n == 0 || n % 13 != 0) panic(C::kNotDivisible);
        // An inner length other than N/13 would give wrong values without an error.
        assert_eq(inner->length(), n / 13, C::kInnerMismatch);
        return make_avx_dct2_mixed_radix13(n, std::move(inner));
    }
    return dct2_radix_p::make<T, 13>(n, std::move(inner));
}

template class Dct2MixedRadixP<float, 13>;
template class Dct2MixedRadixP<double, 13>;
template PlanResult<float> make_dct2_mixed_radix13<float>(std::uint64_t, ExecutorHandle<float>);
template PlanResult<double> make_dct2_mixed_radix13<double>(std::uint64_t, ExecutorHandle<double>);

}  // namespace kelto
