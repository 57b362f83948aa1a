/*
 * Compiles the float and double length-8 DST-VII butterflies and the factory that builds one from
 * eight sines.
 */
#include "type7/dst7_butterfly8.h"

#include "trig.h"

namespace kelto {

template class Dst7Butterfly8<float>;
template class Dst7Butterfly8<double>;

template <class T>
ExecutorHandle<T> make_dst7_butterfly8() {
    // Computed in f64 and narrowed, in both precisions.
    std::array<T, 8> t{};
    // t[j] = sin((j+1) pi/17): t[0] = sin(pi/17) through t[7] = sin(8 pi/17).
    for (int j = 0; j < 8; ++j) t[j] = T(sinpi(double(j + 1) / 17.0));
    return std::make_shared<const Dst7Butterfly8<T>>(t);
}

template ExecutorHandle<float> make_dst7_butterfly8<float>();
template ExecutorHandle<double> make_dst7_butterfly8<double>();

}  // namespace kelto
