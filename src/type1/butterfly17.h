// Dct1Butterfly17: unnormalised DCT-I of length 17, every output one direct
// sum of folded inputs. State: 2cos(j pi/16) for j = 1, 2, 3, 5, 6, 7;
// 2cos(pi/4) is the literal sqrt(2).
#pragma once

#include <array>

#include "butterflies.h"

namespace kelto {

template <class T>
class Dct1Butterfly17 final : public ButterflyExecutor<T, Dct1Butterfly17<T>, 17> {
public:
    explicit Dct1Butterfly17(std::array<T, 6> twiddles) : tw_(twiddles) {}

    const std::array<T, 6>& twiddles() const { return tw_; }

    // Each output is y_k = x0 + (-1)^k x16 + the sum of x_j 2cos(pi jk/16). Folding j with 16 - j
    // sends the sums to even k and the differences to odd k. All-ones input gives y0 = 32 and zero
    // at every odd k.
    template <class V>
    void kernel(const V (&x)[17], V (&y)[17]) const {
        const T c1 = tw_[0];
        const T c2 = tw_[1];
        const T c3 = tw_[2];
        const T c5 = tw_[3];
        const T c6 = tw_[4];
        const T c7 = tw_[5];
        const T r2 = T(1.4142135623730951);
        const V s0 = x[0] + x[16];
        const V d0 = x[0] - x[16];
        const V s1 = x[1] + x[15];
        const V d1 = x[1] - x[15];
        const V s2 = x[2] + x[14];
        const V d2 = x[2] - x[14];
        const V s3 = x[3] + x[13];
        const V d3 = x[3] - x[13];
        const V s4 = x[4] + x[12];
        const V d4 = x[4] - x[12];
        const V s5 = x[5] + x[11];
        const V d5 = x[5] - x[11];
        const V s6 = x[6] + x[10];
        const V d6 = x[6] - x[10];
        const V s7 = x[7] + x[9];
        const V d7 = x[7] - x[9];
        // The centre x8 is weighted by cos(pi k/2): it adds nothing for odd k, +2m when k is a
        // multiple of 4 (sp) and -2m otherwise (sm).
        const V m = x[8];
        const V m2 = m + m;
        const V sp = s0 + m2;
        const V sm = s0 - m2;
        const V u = ((((((s1 + s2) + s3) + s4) + s5) + s6) + s7) + m;
        // This is the alternating-sign sum for y16, where 2cos(pi j) = ±2.
        const V v = ((((((s2 + s4) + s6) + m) - s1) - s3) - s5) - s7;
        y[0] = (u + u) + s0;
        y[16] = (v + v) + s0;
        // At odd k, 2cos(pi 4k/16) is ±sqrt(2), so d4 uses the literal; every other angle reduces
        // to one of ±c1..c7.
        y[1] = ((((((d0 + c1 * d1) + c2 * d2) + c3 * d3) + r2 * d4) + c5 * d5) + c6 * d6) + c7 * d7;
        y[3] = ((((((d0 + c3 * d1) + c6 * d2) - c7 * d3) - r2 * d4) - c1 * d5) - c2 * d6) - c5 * d7;
        y[5] = ((((((d0 + c5 * d1) - c6 * d2) - c1 * d3) - r2 * d4) + c7 * d5) + c2 * d6) + c3 * d7;
        y[7] = ((((((d0 + c7 * d1) - c2 * d2) - c5 * d3) + r2 * d4) + c3 * d5) - c6 * d6) - c1 * d7;
        y[9] = ((((((d0 - c7 * d1) - c2 * d2) + c5 * d3) + r2 * d4) - c3 * d5) - c6 * d6) + c1 * d7;
        y[11] = ((((((d0 - c5 * d1) - c6 * d2) + c1 * d3) - r2 * d4) - c7 * d5) + c2 * d6) - c3 * d7;
        y[13] = ((((((d0 - c3 * d1) + c6 * d2) + c7 * d3) - r2 * d4) + c1 * d5) - c2 * d6) + c5 * d7;
        y[15] = ((((((d0 - c1 * d1) + c2 * d2) - c3 * d3) + r2 * d4) - c5 * d5) + c6 * d6) - c7 * d7;
        // Even k only need 2cos(pi jk/16) at multiples of pi/8, which are ±c2, ±c6, ±sqrt(2) or
        // ±2.
        y[2] = (((((sm + c2 * s1) + r2 * s2) + c6 * s3) - c6 * s5) - r2 * s6) - c2 * s7;
        y[4] = ((((sp + r2 * s1) - r2 * s3) - (s4 + s4)) - r2 * s5) + r2 * s7;
        y[6] = (((((sm + c6 * s1) - r2 * s2) - c2 * s3) + c2 * s5) + r2 * s6) - c6 * s7;
        // 2cos(pi j/2) is 0 for odd j and ±2 for even j, so y8 needs no constants.
        y[8] = ((sp - (s2 + s2)) + (s4 + s4)) - (s6 + s6);
        y[10] = (((((sm - c6 * s1) - r2 * s2) + c2 * s3) - c2 * s5) + r2 * s6) + c6 * s7;
        y[12] = ((((sp - r2 * s1) + r2 * s3) - (s4 + s4)) + r2 * s5) - r2 * s7;
        y[14] = (((((sm - c2 * s1) + r2 * s2) - c6 * s3) + c6 * s5) - r2 * s6) + c2 * s7;
    }

private:
    // The constants are in the order j = 1, 2, 3, 5, 6, 7, and the kernel reads them by position.
    std::array<T, 6> tw_;
};

extern template class Dct1Butterfly17<float>;
extern template class Dct1Butterfly17<double>;

// A new butterfly at every call; its constants are computed here.
template <class T>
ExecutorHandle<T> make_dct1_butterfly17();

}  // namespace kelto
