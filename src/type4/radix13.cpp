/*
 * Supplies the radix-13 constants to Dct4RadixP and chooses, by CPU features, the AVX or the
 * generic radix-p builder; both are instantiated for float and double.
 */
#include "type4/radix13.h"

#include <utility>

#include "avx/type4/factories.h"
#include "cpu_features.h"

namespace kelto {

// cos(k pi/13) and sin(k pi/13), k = 1 .. 6.
template <>
struct Dct4RadixConstants<13> {
    // Slot 0 is 0.0, keeping the values for k = 1 to 6 at index k.
    static constexpr double kCos[] = {0.0, 0.970941817426052, 0.8854560256532099, 0.7485107481711011, 0.5680647467311558, 0.35460488704253557, 0.12053668025532298};
    static constexpr double kSin[] = {0.0, 0.23931566428755777, 0.46472317204376856, 0.6631226582407952, 0.8229838658936564, 0.9350162426854148, 0.992708874098054};
};

template <class T>
PlanResult<T> make_dct4_radix13(std::uint64_t n, ExecutorHandle<T> inner) {
    // No text of its own: a mismatch reports the two lengths.
    if (cpu_has_avx2_fma())
        return dct4_radix_p::make_avx<T, 13>(n, std::move(inner), nullptr, make_avx_dct4_mixed_radix13d,
                                          make_avx_dct4_mixed_radix13f);
    // Without AVX2 and FMA the generic builder is used, again with no text of its own.
    return dct4_radix_p::make<T, 13>(n, std::move(inner), nullptr);
}

template class Dct4RadixP<float, 13>;
template class Dct4RadixP<double, 13>;
template PlanResult<float> make_dct4_radix13<float>(std::uint64_t, ExecutorHandle<float>);
template PlanResult<double> make_dct4_radix13<double>(std::uint64_t, ExecutorHandle<double>);

}  // namespace kelto
