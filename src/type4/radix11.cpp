/*
 * Supplies the radix-11 constants to Dct4RadixP and picks, by CPU features, the AVX or the generic
 * radix-p builder for it; both are instantiated for float and double.
 */
#include "type4/radix11.h"

#include <utility>

#include "avx/type4/factories.h"
#include "cpu_features.h"

namespace kelto {

// cos(k pi/11) and sin(k pi/11), k = 1 .. 5.
template <>
struct Dct4RadixConstants<11> {
    // Index 0 holds 0.0 so that entry k sits at index k.
    static constexpr double kCos[] = {0.0, 0.9594929736144974, 0.8412535328311812, 0.6548607339452851, 0.4154150130018864, 0.1423148382732852};
    static constexpr double kSin[] = {0.0, 0.2817325568414297, 0.5406408174555976, 0.7557495743542583, 0.9096319953545183, 0.9898214418809327};
};

template <class T>
PlanResult<T> make_dct4_radix11(std::uint64_t n, ExecutorHandle<T> inner) {
    // With AVX2 and FMA, the AVX builder gets the double and float AVX factories; both paths pass
    // the same length mismatch text.
    if (cpu_has_avx2_fma())
        return dct4_radix_p::make_avx<T, 11>(n, std::move(inner), "DCT-IV Mixed-Radix-11 length DCTs must be one eleventh of DCT-IV", make_avx_dct4_mixed_radix11d,
                                          make_avx_dct4_mixed_radix11f);
    return dct4_radix_p::make<T, 11>(n, std::move(inner), "DCT-IV Mixed-Radix-11 length DCTs must be one eleventh of DCT-IV");
}

template class Dct4RadixP<float, 11>;
template class Dct4RadixP<double, 11>;
template PlanResult<float> make_dct4_radix11<float>(std::uint64_t, ExecutorHandle<float>);
template PlanResult<double> make_dct4_radix11<double>(std::uint64_t, ExecutorHandle<double>);

}  // namespace kelto
