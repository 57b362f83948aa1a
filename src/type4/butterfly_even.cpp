/*
 * Computes the constant tables for the even-length DCT-IV butterflies and instantiates the class
 * and its table builder for float and double. The first N entries are N/2 (cos, sin) rotation
 * pairs. The kernel passes any entries from index N onward to its inner DCT-II.
 */
#include "type4/butterfly_even.h"

#include <span>
#include <type_traits>

#include "twiddles.h"

namespace kelto {

template <class T, std::size_t N, std::size_t K>
std::array<T, K> make_dct4_even_twiddles() {
    std::array<T, K> out{};
    for (std::size_t n = 0; n < N / 2; ++n) {
        // For N = 6 the arguments are 1/24, 3/24 and 5/24, which fill entries 0 to 5.
        const Complex<T> c = tw<T>(T(2 * n + 1) / T(4 * N));
        out[2 * n] = c.re;
        out[2 * n + 1] = c.im;
    }
    // Lengths 6 and 12 append one value at index N, so K = N + 1.
    if constexpr (N == 6 || N == 12) {
        // cos(pi/6): the cosine of sincospi(-1/6).
        out[N] = tw<T>(T(1) / T(6)).re;
    } else if constexpr (N == 24) {
        // For 24, the twelve pairs fill 0 to 23 and the extras take 24 to 26, so K = 27.
        const Complex<T> c8 = tw<T>(T(1) / T(8));
        out[24] = c8.re;
        out[25] = c8.im;
        out[26] = tw<T>(T(1) / T(6)).re;
    } else if constexpr (N == 32) {
        Complex<T> pow2[8];
        if constexpr (std::is_same_v<T, float>) {
            make_twiddles16(std::span<Complex<float>, 8>(pow2));
        } else {
            const T args[8] = {T(1) / T(8),  T(1) / T(16), T(3) / T(16), T(1) / T(8),
                               T(1) / T(32), T(3) / T(32), T(5) / T(32), T(7) / T(32)};
            for (std::size_t k = 0; k < 8; ++k) pow2[k] = tw<T>(args[k]);
        }
        // The eight pairs for 32 occupy indices 32 to 47, so K = 48.
        for (std::size_t k = 0; k < 8; ++k) {
            out[N + 2 * k] = pow2[k].re;
            out[N + 2 * k + 1] = pow2[k].im;
        }
    } else {
        // Other lengths store only the rotation pairs.
        static_assert(K == N);
    }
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
KELTO_DCT4_EVEN_INSTANTIATE(18, 18)
KELTO_DCT4_EVEN_INSTANTIATE(20, 20)
KELTO_DCT4_EVEN_INSTANTIATE(22, 22)
KELTO_DCT4_EVEN_INSTANTIATE(24, 27)
KELTO_DCT4_EVEN_INSTANTIATE(28, 28)
KELTO_DCT4_EVEN_INSTANTIATE(32, 48)
#undef KELTO_DCT4_EVEN_INSTANTIATE

}  // namespace kelto
