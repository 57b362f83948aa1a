/*
 * Instantiates the FFT-based DST-III for float and double and provides make_dst3_fft, which
 * forwards the length to Dst3Fft::make.
 */
#include "dst3.h"

namespace kelto {

template <class T>
PlanResult<T> make_dst3_fft(std::uint64_t n) {
    return Dst3Fft<T>::make(n);
}

template class Type3Fft<float, Type3Kind::Sine>;
template class Type3Fft<double, Type3Kind::Sine>;
template PlanResult<float> make_dst3_fft<float>(std::uint64_t);
template PlanResult<double> make_dst3_fft<double>(std::uint64_t);

}  // namespace kelto
