#include "type2/dst2_butterfly4.h"

#include <memory>

#include "cpu_features.h"
#include "twiddles.h"

namespace kelto {

template class Dst2Butterfly4<float>;
template class Dst2Butterfly4<double>;

template <class T>
ExecutorHandle<T> make_dst2_butterfly4() {
    const std::array<Complex<T>, 1> twiddles = {tw<T>(T(1) / T(8))};
    if (cpu_has_avx2_fma()) {
        // No vectorised length-4 DST-II exists yet; the portable one serves
        // with the same pair.
        return std::make_shared<const Dst2Butterfly4<T>>(twiddles);
    }
    return std::make_shared<const Dst2Butterfly4<T>>(twiddles);
}

template ExecutorHandle<float> make_dst2_butterfly4<float>();
template ExecutorHandle<double> make_dst2_butterfly4<double>();

}  // namespace kelto
