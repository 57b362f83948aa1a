/*
 * Compiles the float and double length-6 DST-VII butterflies and the factory that builds one from
 * six sines.
 */
#include "type7/dst7_butterfly6.h"

#include "trig.h"

namespace kelto {

template class Dst7Butterfly6<float>;
template class Dst7Butterfly6<double>;

template <class T>
ExecutorHandle<T> make_dst7_butterfly6() {
    // Computed in f64 and narrowed, in both precisions.
    std::array<T, 6> t{};
    // t[j] = sin((j+1) pi/13) for j = 0..5: t[0] = sin(pi/13) through t[5] = sin(6 pi/13).
    for (int j = 0; j < 6; ++j) t[j] = T(sinpi(double(j + 1) / 13.0));
    return std::make_shared<const Dst7Butterfly6<T>>(t);
}

template ExecutorHandle<float> make_dst7_butterfly6<float>();
template ExecutorHandle<double> make_dst7_butterfly6<double>();

}  // namespace kelto
