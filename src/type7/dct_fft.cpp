/*
 * Plans a length-n DCT-VII by forwarding to Dct7Fft::create, compiled for float and double.
 */
#include "type7/dct_fft.h"

namespace kelto {

template <class T>
PlanResult<T> make_dct7_fft(std::uint64_t n) {
    return Dct7Fft<T>::create(n);
}

template PlanResult<float> make_dct7_fft<float>(std::uint64_t);
template PlanResult<double> make_dct7_fft<double>(std::uint64_t);

}  // namespace kelto
