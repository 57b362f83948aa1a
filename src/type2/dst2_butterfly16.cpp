#include "type2/dst2_butterfly16.h"

#include <memory>

#include "twiddles.h"

namespace kelto {

template class Dst2Butterfly16<float>;
template class Dst2Butterfly16<double>;

template <class T>
ExecutorHandle<T> make_dst2_butterfly16() {
    // pi/8 twice, from two evaluations: the odd half reads the first copy,
    // the even half the second.
    const std::array<Complex<T>, 8> twiddles = {
        tw<T>(T(1) / T(32)), tw<T>(T(3) / T(32)), tw<T>(T(5) / T(32)), tw<T>(T(7) / T(32)),
        tw<T>(T(1) / T(8)),  tw<T>(T(1) / T(16)), tw<T>(T(3) / T(16)), tw<T>(T(1) / T(8))};
    return std::make_shared<const Dst2Butterfly16<T>>(twiddles);
}

template ExecutorHandle<float> make_dst2_butterfly16<float>();
template ExecutorHandle<double> make_dst2_butterfly16<double>();

}  // namespace kelto
