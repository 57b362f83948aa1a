/*
 * Compiles the float and double length-4 DST-VII butterflies and the factory that builds one from
 * four sines.
 */
#include "type7/dst7_butterfly4.h"

#include "trig.h"

namespace kelto {

template class Dst7Butterfly4<float>;
template class Dst7Butterfly4<double>;

template <class T>
ExecutorHandle<T> make_dst7_butterfly4() {
    // Computed in f64 and narrowed, in both precisions.
    std::array<T, 4> t{};
    // t[j] = sin((j+1) pi/9); t[2] = sin(pi/3) is the factor of the product the kernel shares.
    for (int j = 0; j < 4; ++j) t[j] = T(sinpi(double(j + 1) / 9.0));
    return std::make_shared<const Dst7Butterfly4<T>>(t);
}

template ExecutorHandle<float> make_dst7_butterfly4<float>();
template ExecutorHandle<double> make_dst7_butterfly4<double>();

}  // namespace kelto
