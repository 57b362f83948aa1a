/*
 * Forwards the length to Dst1Fft<T>::create, instantiated for float and double.
 */
#include "type1/dst.h"

namespace kelto {

template <class T>
PlanResult<T> make_dst1_fft(std::uint64_t n) {
    return Dst1Fft<T>::create(n);
}

template PlanResult<float> make_dst1_fft<float>(std::uint64_t);
template PlanResult<double> make_dst1_fft<double>(std::uint64_t);

}  // namespace kelto
