/*
 * Builds the portable length-25 executor from the tangent and cosine table in T, which the kernel
 * reads as tangents at 0..15 and cosines at 16..31.
 */
#include "type2/butterfly25.h"

#include <memory>

#include "butterfly25_twiddles.h"

namespace kelto {

template <class T>
ExecutorHandle<T> make_dct2_butterfly25() {
    return std::make_shared<const Dct2Butterfly25<T>>(make_butterfly25_twiddles<T>());
}

template class Dct2Butterfly25<float>;
template class Dct2Butterfly25<double>;
template ExecutorHandle<float> make_dct2_butterfly25<float>();
template ExecutorHandle<double> make_dct2_butterfly25<double>();

}  // namespace kelto
