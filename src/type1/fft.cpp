/*
 * Forwards the length to Dct1Fft<T>::create, instantiated for float and double.
 */
#include "type1/fft.h"

namespace kelto {

template <class T>
PlanResult<T> make_dct1_fft(std::uint64_t n) {
    return Dct1Fft<T>::create(n);
}

template PlanResult<float> make_dct1_fft<float>(std::uint64_t);
template PlanResult<double> make_dct1_fft<double>(std::uint64_t);

}  // namespace kelto
