/*
 * Compiles the float and double length-16 DST-VII butterflies and the factory that builds one from
 * sixteen sines.
 */
#include "type7/dst7_butterfly16.h"

#include "trig.h"

namespace kelto {

template class Dst7Butterfly16<float>;
template class Dst7Butterfly16<double>;

template <class T>
ExecutorHandle<T> make_dst7_butterfly16() {
    // Computed in f64 and narrowed, in both precisions.
    std::array<T, 16> t{};
    // t[j] = sin((j+1) pi/33), so t[10] = sin(11 pi/33) = sin(pi/3).
    for (int j = 0; j < 16; ++j) t[j] = T(sinpi(double(j + 1) / 33.0));
    return std::make_shared<const Dst7Butterfly16<T>>(t);
}

template ExecutorHandle<float> make_dst7_butterfly16<float>();
template ExecutorHandle<double> make_dst7_butterfly16<double>();

}  // namespace kelto
