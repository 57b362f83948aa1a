/*
 * Fills the twiddle table for the 27-point DCT-IV butterfly and instantiates it for float and
 * double.
 */
#include "type4/butterfly27.h"

#include "trig.h"

namespace kelto {

template <class T>
std::array<T, 18> make_dct4_butterfly27_twiddles() {
    std::array<T, 18> out{};
    for (int k = 0; k < 9; ++k) {
        // Angle (2k+1)/54 in units of pi. For example, k = 8 gives 17/54, stored as cosine in
        // out[16] and sine in out[17].
        const SinCos<T> sc = sincospi(static_cast<T>(2 * k + 1) / T(54));
        out[2 * k] = sc.cos;
        out[2 * k + 1] = sc.sin;
    }
    return out;
}

template class Dct4Butterfly27<float>;
template class Dct4Butterfly27<double>;
template std::array<float, 18> make_dct4_butterfly27_twiddles<float>();
template std::array<double, 18> make_dct4_butterfly27_twiddles<double>();

}  // namespace kelto
