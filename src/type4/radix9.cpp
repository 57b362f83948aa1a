/*
 * Supplies the radix-9 constants and the factory for a DCT-IV of N = 9m over an inner DCT-IV of m.
 * It picks the AVX2/FMA executor where available and the portable Dct4RadixP otherwise.
 */
#include "type4/radix9.h"

#include <utility>

#include "avx/type4/factories.h"
#include "cpu_features.h"

namespace kelto {

// cos(k pi/9) and sin(k pi/9), k = 1 .. 4.
template <>
struct Dct4RadixConstants<9> {
    // For t = 3, r = 1, (2r+1)t = 9 equals p, so coef returns index 0. The loop then subtracts A_1
    // with no sine term, and index 0 is never read.
    static constexpr double kCos[] = {0.0, 0.9396926207859084, 0.766044443118978, 0.5, 0.17364817766693041};
    static constexpr double kSin[] = {0.0, 0.3420201433256687, 0.6427876096865393, 0.8660254037844387, 0.984807753012208};
};

template <class T>
PlanResult<T> make_dct4_radix9(std::uint64_t n, ExecutorHandle<T> inner) {
    // No text of its own: a mismatch reports the two lengths.
    if (cpu_has_avx2_fma())
        return dct4_radix_p::make_avx<T, 9>(n, std::move(inner), nullptr, make_avx_dct4_mixed_radix9d,
                                          make_avx_dct4_mixed_radix9f);
    return dct4_radix_p::make<T, 9>(n, std::move(inner), nullptr);
}

template class Dct4RadixP<float, 9>;
template class Dct4RadixP<double, 9>;
template PlanResult<float> make_dct4_radix9<float>(std::uint64_t, ExecutorHandle<float>);
template PlanResult<double> make_dct4_radix9<double>(std::uint64_t, ExecutorHandle<double>);

}  // namespace kelto
