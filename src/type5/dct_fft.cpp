/*
 * Returns the FFT-based DCT-V executor that Dct5Fft::create plans, for float and double.
 */
#include "type5/dct_fft.h"

namespace kelto {

template <class T>
PlanResult<T> make_dct5_fft(std::uint64_t n) {
    return Dct5Fft<T>::create(n);
}

template PlanResult<float> make_dct5_fft<float>(std::uint64_t);
template PlanResult<double> make_dct5_fft<double>(std::uint64_t);

}  // namespace kelto
