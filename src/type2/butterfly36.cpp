/*
 * Fills the 43-entry constant table of the length-36 DCT-II kernel. Each column r gets seven
 * values from sincospi at multiples of (2r + 1)/72, with the sine values scaled by kSqrt3. One
 * shared constant then goes at position 42. The angles, the products and the last constant are all
 * formed in the precision of T.
 */
#include "type2/butterfly36.h"

#include <bit>
#include <cstdint>

#include "sqrt3_half.h"
#include "trig.h"

namespace kelto {

namespace {

template <class T>
constexpr T kSqrt3 = T(1.7320508075688772);
// Checks that the float value rounds to exactly the same bits as the single-precision literal.
static_assert(std::bit_cast<std::uint32_t>(kSqrt3<float>) == std::bit_cast<std::uint32_t>(1.7320508f));

}  // namespace

template <class T>
Dct2Butterfly36<T>::Dct2Butterfly36() {
    for (int r = 0; r < 6; ++r) {
        // The angles m (2r + 1)/72 for m = 1, 2, 3, 5, in units of pi: the
        // nearest double in f64; in f32 formed from q = 2r + 1 in single
        // precision, one rounding per operation.
        T a[4];
        if constexpr (std::is_same_v<T, double>) {
            const int q = 2 * r + 1;
            a[0] = double(q) / 72.0;
            a[1] = double(2 * q) / 72.0;
            a[2] = double(3 * q) / 72.0;
            a[3] = double(5 * q) / 72.0;
        } else {
            const float q = static_cast<float>(2 * r + 1);
            a[0] = q / 72.0f;
            a[1] = (q + q) / 72.0f;
            a[2] = (q * 3.0f) / 72.0f;
            a[3] = (q * 5.0f) / 72.0f;
        }
        const SinCos<T> t1 = sincospi(a[0]);
        const SinCos<T> t2 = sincospi(a[1]);
        const SinCos<T> t3 = sincospi(a[2]);
        const SinCos<T> t5 = sincospi(a[3]);
        // Column r owns st_[7r .. 7r + 6], so column r = 5 ends at 41 and leaves 42 free for the
        // shared constant.
        T* rec = st_.data() + 7 * r;
        rec[0] = t1.cos;
        rec[1] = kSqrt3<T> * t1.sin;
        rec[2] = t2.cos;
        rec[3] = kSqrt3<T> * t2.sin;
        rec[4] = t3.cos;
        rec[5] = t5.cos;
        rec[6] = -(kSqrt3<T> * t5.sin);
    }
    if constexpr (std::is_same_v<T, double>)
        st_[42] = sincospi(-1.0 / 6.0).cos;
    else
        st_[42] = make_sqrt3_half_f32();
}

template class Dct2Butterfly36<float>;
template class Dct2Butterfly36<double>;

}  // namespace kelto
