/*
 * Compiles the float and double length-5 DST-VII butterflies and the factory that builds one from
 * five sines.
 */
#include "type7/dst7_butterfly5.h"

#include "trig.h"

namespace kelto {

template class Dst7Butterfly5<float>;
template class Dst7Butterfly5<double>;

template <class T>
ExecutorHandle<T> make_dst7_butterfly5() {
    // Computed in f64 and narrowed, in both precisions.
    std::array<T, 5> t{};
    // t[j] = sin((j+1) pi/11) for j = 0..4: t[0] = sin(pi/11) through t[4] = sin(5 pi/11).
    for (int j = 0; j < 5; ++j) t[j] = T(sinpi(double(j + 1) / 11.0));
    return std::make_shared<const Dst7Butterfly5<T>>(t);
}

template ExecutorHandle<float> make_dst7_butterfly5<float>();
template ExecutorHandle<double> make_dst7_butterfly5<double>();

}  // namespace kelto
