/*
 * Flattens the 19 (cos, sin) pairs of make_twiddles32 into k_, with the cosine at 2p and the sine
 * at 2p + 1, the layout that step reads.
 */
#include "type2/butterfly32.h"

#include <span>

#include "complex.h"
#include "twiddles.h"

namespace kelto {

template <class T>
Dct2Butterfly32<T>::Dct2Butterfly32() {
    std::array<Complex<T>, 19> pairs;
    make_twiddles32<T>(std::span<Complex<T>, 19>(pairs));
    for (std::size_t p = 0; p < 19; ++p) {
        k_[2 * p] = pairs[p].re;
        k_[2 * p + 1] = pairs[p].im;
    }
}

template class Dct2Butterfly32<float>;
template class Dct2Butterfly32<double>;

}  // namespace kelto
