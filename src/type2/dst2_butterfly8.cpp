/*
 * Builds the length-8 DST-II executor. The pairs are stored as pi/8, pi/16, 3pi/16, and the kernel
 * reads them in that order as its C2, C1 and C3.
 */
#include "type2/dst2_butterfly8.h"

#include <memory>

#include "twiddles.h"

namespace kelto {

template class Dst2Butterfly8<float>;
template class Dst2Butterfly8<double>;

template <class T>
ExecutorHandle<T> make_dst2_butterfly8() {
    const std::array<Complex<T>, 3> twiddles = {tw<T>(T(1) / T(8)), tw<T>(T(1) / T(16)), tw<T>(T(3) / T(16))};
    return std::make_shared<const Dst2Butterfly8<T>>(twiddles);
}

template ExecutorHandle<float> make_dst2_butterfly8<float>();
template ExecutorHandle<double> make_dst2_butterfly8<double>();

}  // namespace kelto
