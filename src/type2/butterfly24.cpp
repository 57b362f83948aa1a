/*
 * Builds the length-24 DCT-II butterfly from three tw twiddle pairs and one real part. It then
 * instantiates the class and its factory for float and double.
 */
#include "type2/butterfly24.h"

#include <memory>

#include "complex.h"
#include "twiddles.h"

namespace kelto {

template <class T>
ExecutorHandle<T> make_dct2_butterfly24() {
    const T c6 = tw<T>(T(1) / T(6)).re;
    const Complex<T> a = tw<T>(T(1) / T(8));
    const Complex<T> b = tw<T>(T(1) / T(16));
    const Complex<T> c = tw<T>(T(3) / T(16));
    // The array order must match what the kernel reads: the pairs at 1/8, 1/16 and 3/16, then the
    // cosine at 1/6 as k_[6].
    return std::make_shared<const Dct2Butterfly24<T>>(std::array<T, 7>{a.re, a.im, b.re, b.im, c.re, c.im, c6});
}

template class Dct2Butterfly24<float>;
template class Dct2Butterfly24<double>;
template ExecutorHandle<float> make_dct2_butterfly24<float>();
template ExecutorHandle<double> make_dct2_butterfly24<double>();

}  // namespace kelto
