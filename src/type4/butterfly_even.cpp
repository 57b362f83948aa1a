#include "type4/butterfly_even.h"

#include "twiddles.h"

namespace kelto {

template <class T, std::size_t N, std::size_t K>
std::array<T, K> make_dct4_even_twiddles() {
    std::array<T, K> out{};
    for (std::size_t n = 0; n < N / 2; ++n) {
        const Complex<T> c = tw<T>(T(2 * n + 1) / T(4 * N));
        out[2 * n] = c.re;
        out[2 * n + 1] = c.im;
    }
    // cos(pi/6): the cosine of sincospi(-1/6).
    if constexpr (K > N) out[N] = tw<T>(T(1) / T(6)).re;
    return out;
}

#define KELTO_DCT4_EVEN_INSTANTIATE(N, K)                                 \
    template class Dct4ButterflyEven<float, N, K>;                        \
    template class Dct4ButterflyEven<double, N, K>;                       \
    template std::array<float, K> make_dct4_even_twiddles<float, N, K>(); \
    template std::array<double, K> make_dct4_even_twiddles<double, N, K>();
KELTO_DCT4_EVEN_INSTANTIATE(6, 7)
KELTO_DCT4_EVEN_INSTANTIATE(10, 10)
KELTO_DCT4_EVEN_INSTANTIATE(12, 13)
KELTO_DCT4_EVEN_INSTANTIATE(14, 14)
#undef KELTO_DCT4_EVEN_INSTANTIATE

}  // namespace kelto
