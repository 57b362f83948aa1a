/*
 * Supplies the radix-7 constants and the factory for a DCT-IV of N = 7m over an inner DCT-IV of m.
 * It picks the AVX2/FMA executor where available and the portable Dct4RadixP otherwise.
 */
#include "type4/radix7.h"

#include <utility>

#include "avx/type4/factories.h"
#include "cpu_features.h"

namespace kelto {

// cos(k pi/7) and sin(k pi/7), k = 1 .. 3.
template <>
struct Dct4RadixConstants<7> {
    // For t = 2, r = 2, coef takes a = 10 mod 14 = 10. That lies in (7, 10], so it reads index 3
    // with both signs negative.
    static constexpr double kCos[] = {0.0, 0.9009688679024191, 0.6234898018587335, 0.22252093395631448};
    static constexpr double kSin[] = {0.0, 0.4338837391175581, 0.7818314824680298, 0.9749279121818236};
};

template <class T>
PlanResult<T> make_dct4_radix7(std::uint64_t n, ExecutorHandle<T> inner) {
    if (cpu_has_avx2_fma())
        return dct4_radix_p::make_avx<T, 7>(n, std::move(inner), "DCT-IV Mixed-Radix-7 length DCTs must be one seventh of DCT-IV", make_avx_dct4_mixed_radix7d,
                                          make_avx_dct4_mixed_radix7f);
    return dct4_radix_p::make<T, 7>(n, std::move(inner), "DCT-IV Mixed-Radix-7 length DCTs must be one seventh of DCT-IV");
}

template class Dct4RadixP<float, 7>;
template class Dct4RadixP<double, 7>;
template PlanResult<float> make_dct4_radix7<float>(std::uint64_t, ExecutorHandle<float>);
template PlanResult<double> make_dct4_radix7<double>(std::uint64_t, ExecutorHandle<double>);

}  // namespace kelto
