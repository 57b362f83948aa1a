/*
 * Fills the 31-entry twiddle table for the 30-point DCT-IV butterfly and instantiates it for float
 * and double.
 */
#include "type4/butterfly30.h"

#include "twiddles.h"

namespace kelto {

template <class T>
std::array<T, 31> make_dct4_butterfly30_twiddles() {
    std::array<T, 31> out{};
    for (int j = 0; j < 15; ++j) {
        // Pair j takes tw at (2j+1)/120, real part then imaginary part. For example, j = 14 uses
        // 29/120 and fills out[28] and out[29].
        const Complex<T> c = tw<T>(static_cast<T>(2 * j + 1) / T(120));
        out[2 * j] = c.re;
        out[2 * j + 1] = c.im;
    }
    // Slot 30 holds the value the kernel reads as r3.
    out[30] = tw<T>(T(1) / T(6)).re;
    return out;
}

template class Dct4Butterfly30<float>;
template class Dct4Butterfly30<double>;
template std::array<float, 31> make_dct4_butterfly30_twiddles<float>();
template std::array<double, 31> make_dct4_butterfly30_twiddles<double>();

}  // namespace kelto
