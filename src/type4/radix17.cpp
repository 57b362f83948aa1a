/*
 * Gives Dct4RadixP its radix-17 cosines and sines and routes construction to the AVX builder when
 * the CPU has AVX2 and FMA, otherwise to the generic one; float and double are instantiated.
 */
#include "type4/radix17.h"

#include <utility>

#include "avx/type4/factories.h"
#include "cpu_features.h"

namespace kelto {

// cos(k pi/17) and sin(k pi/17), k = 1 .. 8.
template <>
struct Dct4RadixConstants<17> {
    // The leading 0.0 pads slot 0, so the eight values for k = 1 to 8 each sit at their own index.
    static constexpr double kCos[] = {0.0, 0.9829730996839018, 0.9324722294043558, 0.8502171357296141, 0.7390089172206591, 0.6026346363792564, 0.4457383557765383, 0.27366299007208295, 0.09226835946330202};
    static constexpr double kSin[] = {0.0, 0.18374951781657034, 0.3612416661871529, 0.5264321628773558, 0.6736956436465572, 0.7980172272802395, 0.8951632913550623, 0.961825643172819, 0.9957341762950345};
};

template <class T>
PlanResult<T> make_dct4_radix17(std::uint64_t n, ExecutorHandle<T> inner) {
    if (cpu_has_avx2_fma())
        return dct4_radix_p::make_avx<T, 17>(n, std::move(inner), "DCT-IV Mixed-Radix-17 length DCTs must be one seventeenth of DCT-IV", make_avx_dct4_mixed_radix17d,
                                          make_avx_dct4_mixed_radix17f);
    // Fallback path; it passes the same mismatch text as the AVX path.
    return dct4_radix_p::make<T, 17>(n, std::move(inner), "DCT-IV Mixed-Radix-17 length DCTs must be one seventeenth of DCT-IV");
}

template class Dct4RadixP<float, 17>;
template class Dct4RadixP<double, 17>;
template PlanResult<float> make_dct4_radix17<float>(std::uint64_t, ExecutorHandle<float>);
template PlanResult<double> make_dct4_radix17<double>(std::uint64_t, ExecutorHandle<double>);

}  // namespace kelto
