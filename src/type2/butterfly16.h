// DCT-II of length 16: one split-radix step written out, over the length-8
// kernel (even outputs) and two length-4 kernels (odd outputs).
#pragma once

#include <array>

#include "butterflies.h"
#include "type2/butterfly8.h"

namespace kelto {

template <class T>
class Dct2Butterfly16 final : public ButterflyExecutor<T, Dct2Butterfly16<T>, 16> {
public:
    // Pairs (cos, sin) of pi times 1/8, 1/16, 3/16, 1/8, 1/32, 3/32, 5/32,
    // 7/32, computed in T: the length-8 constants, the rotation of the second
    // quarter transform, then the four rotations of this step.
    explicit Dct2Butterfly16(const std::array<T, 16>& k) : k_(k) {}

    template <class V>
    void kernel(const V (&x)[16], V (&y)[16]) const {
        const T* k = k_.data();
        const T r = kSqrtHalf<T>;
        V a[8];
        V d[8];
        for (int n = 0; n < 8; ++n) {
            a[n] = x[n] + x[15 - n];
            d[n] = x[n] - x[15 - n];
        }

        V even[8];
        Dct2Butterfly8<T>::run(k, a, even);
        for (int i = 0; i < 8; ++i) y[2 * i] = even[i];

        V p[4];
        V q[4];
        for (int j = 0; j < 4; ++j) {
            const T c = k[8 + 2 * j];
            const T s = k[9 + 2 * j];
            p[j] = d[j] * c + d[7 - j] * s;
            q[j] = d[7 - j] * c - d[j] * s;
        }

        const V p12 = p[1] + p[2];
        const V p03 = p[0] + p[3];
        const V p0m3 = p[0] - p[3];
        const V p2m1 = p[2] - p[1];
        const V q1m2 = q[1] - q[2];
        const V q3m0 = q[3] - q[0];
        const V q12 = q[1] + q[2];
        const V q03 = q[0] + q[3];

        y[1] = p12 + p03;
        y[15] = q1m2 + q3m0;
        const V u = p0m3 * k[0] - p2m1 * k[1];
        const V v = q12 * k[6] + q03 * k[7];
        y[3] = u - v;
        y[5] = u + v;
        const V g = (p03 - p12) * r;
        const V h = (q3m0 - q1m2) * r;
        y[7] = g + h;
        y[9] = g - h;
        const V w = p2m1 * k[0] + p0m3 * k[1];
        const V t = q03 * k[6] - q12 * k[7];
        y[11] = w - t;
        y[13] = w + t;
    }

private:
    std::array<T, 16> k_;
};

extern template class Dct2Butterfly16<float>;
extern template class Dct2Butterfly16<double>;

}  // namespace kelto
