/*
 * Returns the FFT-based DCT-VI executor that Dct6Fft::create plans, for float and double.
 */
#include "type6/dct_fft.h"

namespace kelto {

template <class T>
PlanResult<T> make_dct6_fft(std::uint64_t n) {
    return Dct6Fft<T>::create(n);
}

template PlanResult<float> make_dct6_fft<float>(std::uint64_t);
template PlanResult<double> make_dct6_fft<double>(std::uint64_t);

}  // namespace kelto
