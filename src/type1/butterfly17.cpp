/*
 * Instantiates the length-17 DCT-I butterfly for both precisions and builds its six constants:
 * each is cospi(j/16) doubled by addition in T, for j = 1, 2, 3, 5, 6, 7.
 */
#include "type1/butterfly17.h"

#include "trig.h"

namespace kelto {

template class Dct1Butterfly17<float>;
template class Dct1Butterfly17<double>;

template <class T>
ExecutorHandle<T> make_dct1_butterfly17() {
    std::array<T, 6> c{};
    const int js[6] = {1, 2, 3, 5, 6, 7};
    for (int i = 0; i < 6; ++i) {
        const T v = cospi(T(js[i]) / T(16));
        c[i] = v + v;
    }
    return std::make_shared<const Dct1Butterfly17<T>>(c);
}

template ExecutorHandle<float> make_dct1_butterfly17<float>();
template ExecutorHandle<double> make_dct1_butterfly17<double>();

}  // namespace kelto
