/*
 * Builds the length-21 DCT-II butterfly from the real part of the tw twiddle at 1/6. It then
 * instantiates the class and its factory for float and double.
 */
#include "type2/butterfly21.h"

#include <memory>

#include "twiddles.h"

namespace kelto {

template <class T>
ExecutorHandle<T> make_dct2_butterfly21() {
    return std::make_shared<const Dct2Butterfly21<T>>(tw<T>(T(1) / T(6)).re);
}

template class Dct2Butterfly21<float>;
template class Dct2Butterfly21<double>;
template ExecutorHandle<float> make_dct2_butterfly21<float>();
template ExecutorHandle<double> make_dct2_butterfly21<double>();

}  // namespace kelto
