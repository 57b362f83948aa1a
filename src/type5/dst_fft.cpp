/*
 * Returns the FFT-based DST-V executor that Dst5Fft::create plans, for float and double.
 */
#include "type5/dst_fft.h"

namespace kelto {

template <class T>
PlanResult<T> make_dst5_fft(std::uint64_t n) {
    return Dst5Fft<T>::create(n);
}

template PlanResult<float> make_dst5_fft<float>(std::uint64_t);
template PlanResult<double> make_dst5_fft<double>(std::uint64_t);

}  // namespace kelto
