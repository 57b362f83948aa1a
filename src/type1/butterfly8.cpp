/*
 * Instantiates the length-8 DCT-I butterfly for both precisions and fills its four constants with
 * cospi(k/7) doubled by addition, for k = 1..4.
 */
#include "type1/butterfly8.h"

#include "trig.h"

namespace kelto {

template class Dct1Butterfly8<float>;
template class Dct1Butterfly8<double>;

template <class T>
ExecutorHandle<T> make_dct1_butterfly8() {
    std::array<T, 4> c{};
    for (int k = 0; k < 4; ++k) {
        const T v = cospi(T(k + 1) / T(7));
        c[k] = v + v;
    }
    return std::make_shared<const Dct1Butterfly8<T>>(c);
}

template ExecutorHandle<float> make_dct1_butterfly8<float>();
template ExecutorHandle<double> make_dct1_butterfly8<double>();

}  // namespace kelto
