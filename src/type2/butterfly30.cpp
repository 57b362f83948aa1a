#include "type2/butterfly30.h"

#include <type_traits>

#include "sqrt3_half.h"
#include "trig.h"

namespace kelto {

template <class T>
Dct2Butterfly30<T>::Dct2Butterfly30() {
    if constexpr (std::is_same_v<T, float>)
        sqrt3_half_ = make_sqrt3_half_f32();
    else
        sqrt3_half_ = sincospi(-1.0 / 6.0).cos;
}

template class Dct2Butterfly30<float>;
template class Dct2Butterfly30<double>;

}  // namespace kelto
