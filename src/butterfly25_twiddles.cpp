#include "butterfly25_twiddles.h"

#include "trig.h"

namespace kelto {

template <class T>
std::array<T, 32> make_butterfly25_twiddles() {
    // Four angles per frequency class j = 1..4: 2j, 10 - 2j, j and 5 - j.
    constexpr int kAngles[16] = {2, 8, 1, 4, 4, 6, 2, 3, 6, 4, 3, 2, 8, 2, 4, 1};
    std::array<T, 32> t;
    for (int i = 0; i < 16; ++i) {
        const T a = static_cast<T>(kAngles[i]) / T(25);
        t[i] = tanpi(a);
        t[16 + i] = cospi(a);
    }
    return t;
}

template std::array<float, 32> make_butterfly25_twiddles<float>();
template std::array<double, 32> make_butterfly25_twiddles<double>();

}  // namespace kelto
