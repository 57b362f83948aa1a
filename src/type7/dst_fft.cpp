/*
 * Plans a length-n DST-VII by forwarding to Dst7Fft::create, compiled for float and double.
 */
#include "type7/dst_fft.h"

namespace kelto {

template <class T>
PlanResult<T> make_dst7_fft(std::uint64_t n) {
    return Dst7Fft<T>::create(n);
}

template PlanResult<float> make_dst7_fft<float>(std::uint64_t);
template PlanResult<double> make_dst7_fft<double>(std::uint64_t);

}  // namespace kelto
