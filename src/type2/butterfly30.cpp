#include "type2/butterfly30.h"

#include <type_traits>

#include "sqrt3_half.h"

namespace kelto {

template <class T>
Dct2Butterfly30<T>::Dct2Butterfly30() {
    // The value of T nearest to sqrt(3)/2, which an impulse at x0 reproduces
    // at y10. In f64 this is the literal: sincospi at the double nearest to
    // -1/6 is one ulp above it (the argument itself is slightly off -1/6).
    if constexpr (std::is_same_v<T, float>)
        sqrt3_half_ = make_sqrt3_half_f32();
    else
        sqrt3_half_ = 0.8660254037844386;
}

template class Dct2Butterfly30<float>;
template class Dct2Butterfly30<double>;

}  // namespace kelto
