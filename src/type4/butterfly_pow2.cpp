/*
 * Computes the power-of-two DCT-IV tables and instantiates them for float and double. Longer
 * lengths store N/2 rotation pairs, then the pi/8 and pi/16 pairs that the nested DCT-IIs use.
 */
#include "type4/butterfly_pow2.h"

#include "trig.h"
#include "twiddles.h"

namespace kelto {

template <class T>
std::array<T, 2> make_dct4_butterfly2_twiddles() {
    const SinCos<T> sc = sincospi(T(1) / T(8));
    // The sine comes first because the length-2 kernel reads tw_[0] as s and tw_[1] as c.
    return {sc.sin, sc.cos};
}

template <class T, std::size_t N, std::size_t K>
std::array<T, K> make_dct4_pow2_twiddles() {
    std::array<T, K> out{};
    std::size_t at = 0;
    auto put = [&](Complex<T> c) {
        out[at++] = c.re;
        out[at++] = c.im;
    };
    for (std::size_t n = 0; n < N / 2; ++n) put(tw<T>(T(2 * n + 1) / T(4 * N)));
    // For N = 16, eight pairs fill 0 to 15, pi/8 fills 16 and 17, and pi/16 and 3pi/16 fill 18 to
    // 21, so K = 22.
    if constexpr (N >= 8) put(tw<T>(T(1) / T(8)));
    if constexpr (N >= 16) {
        put(tw<T>(T(1) / T(16)));
        put(tw<T>(T(3) / T(16)));
    }
    return out;
}

#define KELTO_DCT4_POW2_INSTANTIATE(N, K)                                 \
    template class Dct4ButterflyPow2<float, N, K>;                        \
    template class Dct4ButterflyPow2<double, N, K>;                       \
    template std::array<float, K> make_dct4_pow2_twiddles<float, N, K>(); \
    template std::array<double, K> make_dct4_pow2_twiddles<double, N, K>();
KELTO_DCT4_POW2_INSTANTIATE(2, 2)
KELTO_DCT4_POW2_INSTANTIATE(4, 4)
KELTO_DCT4_POW2_INSTANTIATE(8, 10)
KELTO_DCT4_POW2_INSTANTIATE(16, 22)
#undef KELTO_DCT4_POW2_INSTANTIATE

template std::array<float, 2> make_dct4_butterfly2_twiddles<float>();
template std::array<double, 2> make_dct4_butterfly2_twiddles<double>();

}  // namespace kelto
