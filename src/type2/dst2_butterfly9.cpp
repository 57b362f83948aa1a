/*
 * Builds the length-9 DST-II executor from the pairs j*pi/18 for j = 1..4, computed once in T. The
 * third pair, pi/6, supplies sqrt(3)/2 and 1/2 to the kernel.
 */
#include "type2/dst2_butterfly9.h"

#include <memory>

#include "twiddles.h"

namespace kelto {

template class Dst2Butterfly9<float>;
template class Dst2Butterfly9<double>;

template <class T>
ExecutorHandle<T> make_dst2_butterfly9() {
    const std::array<Complex<T>, 4> twiddles = {tw<T>(T(1) / T(18)), tw<T>(T(2) / T(18)), tw<T>(T(3) / T(18)),
                                                tw<T>(T(4) / T(18))};
    return std::make_shared<const Dst2Butterfly9<T>>(twiddles);
}

template ExecutorHandle<float> make_dst2_butterfly9<float>();
template ExecutorHandle<double> make_dst2_butterfly9<double>();

}  // namespace kelto
