/*
 * Fills the 17 constants of the length-48 kernel. Eight cosine-sine pairs are stored interleaved
 * in st_[0..15]: the float ones come from make_twiddles16, the double ones from tw over the listed
 * fractions. The cosine of -pi/6 goes in st_[16].
 */
#include "type2/butterfly48.h"

#include <span>
#include <type_traits>

#include "complex.h"
#include "trig.h"
#include "twiddles.h"

namespace kelto {

template <class T>
Dct2Butterfly48<T>::Dct2Butterfly48() {
    std::array<Complex<T>, 8> pairs;
    if constexpr (std::is_same_v<T, float>) {
        make_twiddles16(std::span<Complex<float>, 8>(pairs));
    } else {
        const double args[8] = {1.0 / 8, 1.0 / 16, 3.0 / 16, 1.0 / 8, 1.0 / 32, 3.0 / 32, 5.0 / 32, 7.0 / 32};
        for (int i = 0; i < 8; ++i) pairs[i] = tw<double>(args[i]);
    }
    for (int i = 0; i < 8; ++i) {
        st_[2 * i] = pairs[i].re;
        st_[2 * i + 1] = pairs[i].im;
    }
    st_[16] = sincospi(-(T(1) / T(6))).cos;
}

template class Dct2Butterfly48<float>;
template class Dct2Butterfly48<double>;

}  // namespace kelto
