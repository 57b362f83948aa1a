/*
 * Makes the length-4 DST-II executor. It computes the pi/8 pair once in T. On a CPU with AVX2 and
 * FMA it passes that pair's cosine and sine to the vectorised butterfly of the matching precision;
 * otherwise it builds the portable butterfly holding the pair.
 */
#include "type2/dst2_butterfly4.h"

#include <memory>
#include <type_traits>

#include "avx/type2/butterflies.h"
#include "cpu_features.h"
#include "twiddles.h"

namespace kelto {

template class Dst2Butterfly4<float>;
template class Dst2Butterfly4<double>;

template <class T>
ExecutorHandle<T> make_dst2_butterfly4() {
    const std::array<Complex<T>, 1> twiddles = {tw<T>(T(1) / T(8))};
    if (cpu_has_avx2_fma()) {
        if constexpr (std::is_same_v<T, double>)
            return make_avx_dst2_butterfly4d(twiddles[0].re, twiddles[0].im);
        else
            return make_avx_dst2_butterfly4f(twiddles[0].re, twiddles[0].im);
    }
    return std::make_shared<const Dst2Butterfly4<T>>(twiddles);
}

template ExecutorHandle<float> make_dst2_butterfly4<float>();
template ExecutorHandle<double> make_dst2_butterfly4<double>();

}  // namespace kelto
