/*
 * Gives Dct4RadixP the radix-19 constants and sends construction to the AVX builder, with its
 * double and float factories, when the CPU reports AVX2 and FMA, otherwise to the generic builder;
 * both lane types are instantiated.
 */
#include "type4/radix19.h"

#include <utility>

#include "avx/type4/factories.h"
#include "cpu_features.h"

namespace kelto {

// cos(k pi/19) and sin(k pi/19), k = 1 .. 9.
template <>
struct Dct4RadixConstants<19> {
    // Slot 0 is a 0.0 pad, so k = 1 to 9 index directly.
    static constexpr double kCos[] = {0.0, 0.9863613034027223, 0.9458172417006346, 0.8794737512064891, 0.7891405093963936, 0.6772815716257411, 0.5469481581224268, 0.40169542465296953, 0.2454854871407992, 0.08257934547233241};
    static constexpr double kSin[] = {0.0, 0.1645945902807339, 0.32469946920468346, 0.4759473930370735, 0.6142127126896678, 0.7357239106731317, 0.8371664782625285, 0.9157733266550574, 0.9694002659393304, 0.9965844930066698};
};

template <class T>
PlanResult<T> make_dct4_radix19(std::uint64_t n, ExecutorHandle<T> inner) {
    if (cpu_has_avx2_fma())
        return dct4_radix_p::make_avx<T, 19>(n, std::move(inner), "DCT-IV Mixed-Radix-19 length DCTs must be one nineteenth of DCT-IV", make_avx_dct4_mixed_radix19d,
                                          make_avx_dct4_mixed_radix19f);
    // Generic fallback, passing the same text the AVX path gets when the inner length is not n/19.
    return dct4_radix_p::make<T, 19>(n, std::move(inner), "DCT-IV Mixed-Radix-19 length DCTs must be one nineteenth of DCT-IV");
}

template class Dct4RadixP<float, 19>;
template class Dct4RadixP<double, 19>;
template PlanResult<float> make_dct4_radix19<float>(std::uint64_t, ExecutorHandle<float>);
template PlanResult<double> make_dct4_radix19<double>(std::uint64_t, ExecutorHandle<double>);

}  // namespace kelto
