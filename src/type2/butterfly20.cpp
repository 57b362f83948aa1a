/*
 * Builds the length-20 DCT-II butterfly from the cosine and sine parts of the tw twiddle at 1/8.
 * It then instantiates the class and its factory for float and double.
 */
#include "type2/butterfly20.h"

#include <memory>

#include "complex.h"
#include "twiddles.h"

namespace kelto {

template <class T>
ExecutorHandle<T> make_dct2_butterfly20() {
    const Complex<T> t = tw<T>(T(1) / T(8));
    return std::make_shared<const Dct2Butterfly20<T>>(t.re, t.im);
}

template class Dct2Butterfly20<float>;
template class Dct2Butterfly20<double>;
template ExecutorHandle<float> make_dct2_butterfly20<float>();
template ExecutorHandle<double> make_dct2_butterfly20<double>();

}  // namespace kelto
