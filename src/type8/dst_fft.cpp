/*
 * Plans a length-n DST-VIII by forwarding to Dst8Fft::create, compiled for float and double.
 */
#include "type8/dst_fft.h"

namespace kelto {

template <class T>
PlanResult<T> make_dst8_fft(std::uint64_t n) {
    return Dst8Fft<T>::create(n);
}

template PlanResult<float> make_dst8_fft<float>(std::uint64_t);
template PlanResult<double> make_dst8_fft<double>(std::uint64_t);

}  // namespace kelto
