/*
 * Fills tangents at 0..15 and cosines at 16..31 of pi q / 25, one per numerator q.
 */
#include "type2/butterfly25_twiddles.h"

#include "trig.h"

namespace kelto {

template <class T>
std::array<T, 32> make_butterfly25_twiddles() {
    constexpr int q[16] = {2, 8, 1, 4, 4, 6, 2, 3, 6, 4, 3, 2, 8, 2, 4, 1};
    std::array<T, 32> t;
    for (int i = 0; i < 16; ++i) {
        // For example, i = 0 gives t[0] = tanpi(2/25) and t[16] = cospi(2/25).
        const T x = T(q[i]) / T(25);
        t[i] = tanpi(x);
        t[16 + i] = cospi(x);
    }
    return t;
}

template std::array<float, 32> make_butterfly25_twiddles<float>();
template std::array<double, 32> make_butterfly25_twiddles<double>();

}  // namespace kelto
