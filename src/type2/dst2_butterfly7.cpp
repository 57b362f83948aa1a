/*
 * Builds the length-7 DST-II executor, always the portable kernel, from the pi/14, 2pi/14 and
 * 3pi/14 pairs, each evaluated once in T.
 */
#include "type2/dst2_butterfly7.h"

#include <memory>

#include "twiddles.h"

namespace kelto {

template class Dst2Butterfly7<float>;
template class Dst2Butterfly7<double>;

template <class T>
ExecutorHandle<T> make_dst2_butterfly7() {
    const std::array<Complex<T>, 3> twiddles = {tw<T>(T(1) / T(14)), tw<T>(T(2) / T(14)), tw<T>(T(3) / T(14))};
    return std::make_shared<const Dst2Butterfly7<T>>(twiddles);
}

template ExecutorHandle<float> make_dst2_butterfly7<float>();
template ExecutorHandle<double> make_dst2_butterfly7<double>();

}  // namespace kelto
