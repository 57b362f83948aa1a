/*
 * Supplies the radix-3 constants and the factories for a DCT-IV of N = 3m over an inner DCT-IV of
 * m. make_dct4_radix3 takes the AVX2/FMA executor where the processor has it and the portable
 * Dct4RadixP otherwise. make_portable_dct4_radix3 builds the portable one on any processor.
 */
#include "type4/radix3.h"

#include <utility>

#include "avx/type4/factories.h"
#include "cpu_features.h"

namespace kelto {

// cos(k pi/3) and sin(k pi/3), k = 1 .. 1.
template <>
struct Dct4RadixConstants<3> {
    static constexpr double kCos[] = {0.0, 0.5};
    static constexpr double kSin[] = {0.0, 0.8660254037844386};
};

template <class T>
PlanResult<T> make_dct4_radix3(std::uint64_t n, ExecutorHandle<T> inner) {
    // Both branches check n and the inner length m = n/3, so a mismatch panics with the same text
    // on either path.
    if (cpu_has_avx2_fma())
        return dct4_radix_p::make_avx<T, 3>(n, std::move(inner), "DCT-IV Mixed-Radix-3 length DCTs must be third of DCT-IV", make_avx_dct4_mixed_radix3d,
                                          make_avx_dct4_mixed_radix3f);
    return make_portable_dct4_radix3<T>(n, std::move(inner));
}

template <class T>
PlanResult<T> make_portable_dct4_radix3(std::uint64_t n, ExecutorHandle<T> inner) {
    return dct4_radix_p::make<T, 3>(n, std::move(inner), "DCT-IV Mixed-Radix-3 length DCTs must be third of DCT-IV");
}

template class Dct4RadixP<float, 3>;
template class Dct4RadixP<double, 3>;
template PlanResult<float> make_dct4_radix3<float>(std::uint64_t, ExecutorHandle<float>);
template PlanResult<double> make_dct4_radix3<double>(std::uint64_t, ExecutorHandle<double>);
template PlanResult<float> make_portable_dct4_radix3<float>(std::uint64_t, ExecutorHandle<float>);
template PlanResult<double> make_portable_dct4_radix3<double>(std::uint64_t, ExecutorHandle<double>);

}  // namespace kelto
