/*
 * Compiles the float and double length-7 DST-VII butterflies and the factory that builds one from
 * seven sines.
 */
#include "type7/dst7_butterfly7.h"

#include "trig.h"

namespace kelto {

template class Dst7Butterfly7<float>;
template class Dst7Butterfly7<double>;

template <class T>
ExecutorHandle<T> make_dst7_butterfly7() {
    // Computed in f64 and narrowed, in both precisions.
    std::array<T, 7> t{};
    // t[j] = sin((j+1) pi/15): t[2], t[4] and t[5] are sin(pi/5), sin(pi/3) and sin(2 pi/5), the
    // values the kernel shares.
    for (int j = 0; j < 7; ++j) t[j] = T(sinpi(double(j + 1) / 15.0));
    return std::make_shared<const Dst7Butterfly7<T>>(t);
}

template ExecutorHandle<float> make_dst7_butterfly7<float>();
template ExecutorHandle<double> make_dst7_butterfly7<double>();

}  // namespace kelto
