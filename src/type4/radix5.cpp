/*
 * Supplies the radix-5 constants and the factory for a DCT-IV of N = 5m over an inner DCT-IV of m.
 * It picks the AVX2/FMA executor where available and the portable Dct4RadixP otherwise.
 */
#include "type4/radix5.h"

#include <utility>

#include "avx/type4/factories.h"
#include "cpu_features.h"

namespace kelto {

// cos(k pi/5) and sin(k pi/5), k = 1 .. 2.
template <>
struct Dct4RadixConstants<5> {
    // For t = 1, r = 1, coef takes a = 3 and reads index 5 - 3 = 2 with cosine sign -1 and sine
    // sign +1. For t = 2, r = 1, a = 6 reads index 1 with both signs -1.
    static constexpr double kCos[] = {0.0, 0.8090169943749475, 0.30901699437494745};
    static constexpr double kSin[] = {0.0, 0.5877852522924731, 0.9510565162951535};
};

template <class T>
PlanResult<T> make_dct4_radix5(std::uint64_t n, ExecutorHandle<T> inner) {
    if (cpu_has_avx2_fma())
        return dct4_radix_p::make_avx<T, 5>(n, std::move(inner), "DCT-IV Mixed-Radix-5 length DCTs must be one fifth of DCT-IV", make_avx_dct4_mixed_radix5d,
                                          make_avx_dct4_mixed_radix5f);
    return dct4_radix_p::make<T, 5>(n, std::move(inner), "DCT-IV Mixed-Radix-5 length DCTs must be one fifth of DCT-IV");
}

template class Dct4RadixP<float, 5>;
template class Dct4RadixP<double, 5>;
template PlanResult<float> make_dct4_radix5<float>(std::uint64_t, ExecutorHandle<float>);
template PlanResult<double> make_dct4_radix5<double>(std::uint64_t, ExecutorHandle<double>);

}  // namespace kelto
