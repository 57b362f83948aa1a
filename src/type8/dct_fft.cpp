/*
 * Plans a length-n DCT-VIII by forwarding to Dct8Fft::create, compiled for float and double.
 */
#include "type8/dct_fft.h"

namespace kelto {

template <class T>
PlanResult<T> make_dct8_fft(std::uint64_t n) {
    return Dct8Fft<T>::create(n);
}

template PlanResult<float> make_dct8_fft<float>(std::uint64_t);
template PlanResult<double> make_dct8_fft<double>(std::uint64_t);

}  // namespace kelto
