/*
 * Compiles the cosine form of the FFT-based type-3 executor and its factory for float and double.
 */
#include "type3/fft.h"

namespace kelto {

template <class T>
PlanResult<T> make_dct3_fft(std::uint64_t n) {
    return Dct3Fft<T>::make(n);
}

template class Type3Fft<float, Type3Kind::Cosine>;
template class Type3Fft<double, Type3Kind::Cosine>;
template PlanResult<float> make_dct3_fft<float>(std::uint64_t);
template PlanResult<double> make_dct3_fft<double>(std::uint64_t);

}  // namespace kelto
