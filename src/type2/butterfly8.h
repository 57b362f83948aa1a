// DCT-II of length 8: one split-radix step written out, over the length-4
// kernel (even outputs) and two length-2 kernels (odd outputs).
#pragma once

#include <array>

#include "butterflies.h"

namespace kelto {

template <class T>
class Dct2Butterfly8 final : public ButterflyExecutor<T, Dct2Butterfly8<T>, 8> {
public:
    // cos(pi/8), sin(pi/8), cos(pi/16), sin(pi/16), cos(3pi/16), sin(3pi/16), computed in T.
    explicit Dct2Butterfly8(const std::array<T, 6>& k) : k_(k) {}

    template <class V>
    void kernel(const V (&x)[8], V (&y)[8]) const {
        run(k_.data(), x, y);
    }

    // The kernel over six constants laid out as above; the length-16 kernel
    // runs it on its folded sums.
    template <class V>
    static void run(const T* k, const V (&x)[8], V (&y)[8]) {
        const T r = kSqrtHalf<T>;
        const V a0 = x[0] + x[7];
        const V a1 = x[1] + x[6];
        const V a2 = x[2] + x[5];
        const V a3 = x[3] + x[4];
        const V d0 = x[0] - x[7];
        const V d1 = x[1] - x[6];
        const V d2 = x[2] - x[5];
        const V d3 = x[3] - x[4];

        const V a12 = a1 + a2;
        const V a03 = a0 + a3;
        const V a0m3 = a0 - a3;
        const V a2m1 = a2 - a1;
        y[0] = a12 + a03;
        y[2] = a0m3 * k[0] - a2m1 * k[1];
        y[4] = (a03 - a12) * r;
        y[6] = a2m1 * k[0] + a0m3 * k[1];

        const V p0 = d0 * k[2] + d3 * k[3];
        const V q0 = d3 * k[2] - d0 * k[3];
        const V p1 = d1 * k[4] + d2 * k[5];
        const V q1 = d2 * k[4] - d1 * k[5];
        y[1] = p0 + p1;
        y[7] = q1 - q0;
        const V m = (p0 - p1) * r;
        const V n = (q0 + q1) * r;
        y[3] = m - n;
        y[5] = m + n;
    }

private:
    std::array<T, 6> k_;
};

extern template class Dct2Butterfly8<float>;
extern template class Dct2Butterfly8<double>;

}  // namespace kelto
