/*
 * Builds the portable length-27 executor. The 18 complex twiddles of make_twiddles27 are flattened
 * into 36 reals, real part then imaginary part, which is the layout the kernel reads as four
 * values per row n.
 */
#include "type2/butterfly27.h"

#include <memory>
#include <span>

#include "complex.h"
#include "twiddles.h"

namespace kelto {

template <class T>
ExecutorHandle<T> make_dct2_butterfly27() {
    std::array<Complex<T>, 18> pairs;
    make_twiddles27<T>(std::span<Complex<T>, 18>(pairs));
    std::array<T, 36> t;
    for (std::size_t i = 0; i < 18; ++i) {
        t[2 * i] = pairs[i].re;
        t[2 * i + 1] = pairs[i].im;
    }
    return std::make_shared<const Dct2Butterfly27<T>>(t);
}

template class Dct2Butterfly27<float>;
template class Dct2Butterfly27<double>;
template ExecutorHandle<float> make_dct2_butterfly27<float>();
template ExecutorHandle<double> make_dct2_butterfly27<double>();

}  // namespace kelto
