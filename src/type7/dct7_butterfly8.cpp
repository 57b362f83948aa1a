/*
 * Compiles the float and double length-8 DCT-VII butterflies and the factory that builds one from
 * seven cosines.
 */
#include "type7/dct7_butterfly8.h"

#include "trig.h"

namespace kelto {

template class Dct7Butterfly8<float>;
template class Dct7Butterfly8<double>;

template <class T>
ExecutorHandle<T> make_dct7_butterfly8() {
    // Computed in f64 and narrowed, in both precisions.
    std::array<T, 7> c{};
    // c[j] = cos((j+1) pi/15): c[0] = cos(pi/15) through c[6] = cos(7 pi/15).
    for (int j = 0; j < 7; ++j) c[j] = T(cospi(double(j + 1) / 15.0));
    return std::make_shared<const Dct7Butterfly8<T>>(c);
}

template ExecutorHandle<float> make_dct7_butterfly8<float>();
template ExecutorHandle<double> make_dct7_butterfly8<double>();

}  // namespace kelto
