/*
 * Returns whatever Dst6Fft::create gives for n, instantiated for float and double.
 */
#include "type6/dst_fft.h"

namespace kelto {

template <class T>
PlanResult<T> make_dst6_fft(std::uint64_t n) {
    return Dst6Fft<T>::create(n);
}

template PlanResult<float> make_dst6_fft<float>(std::uint64_t);
template PlanResult<double> make_dst6_fft<double>(std::uint64_t);

}  // namespace kelto
