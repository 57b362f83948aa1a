// DCT-II of length 9, evaluated directly over the symmetric input pairs.
#pragma once

#include "butterflies.h"

namespace kelto {

template <class T>
class Dct2Butterfly9 final : public ButterflyExecutor<T, Dct2Butterfly9<T>, 9> {
public:
    template <class V>
    void kernel(const V (&x)[9], V (&y)[9]) const {
        // cos(j*pi/18). c2 and c5 sit one ulp below the nearest double and c8
        // two above; they are kept as they are so outputs stay bit-stable.
        const T c1 = T(0.984807753012208);
        const T c2 = T(0.9396926207859083);
        const T c3 = T(0.8660254037844386);
        const T c4 = T(0.766044443118978);
        const T c5 = T(0.6427876096865393);
        const T c7 = T(0.3420201433256687);
        const T c8 = T(0.17364817766693041);
        const T half = T(0.5);

        const V p0 = x[0] + x[8];
        const V p1 = x[1] + x[7];
        const V p2 = x[2] + x[6];
        const V p3 = x[3] + x[5];
        const V d0 = x[0] - x[8];
        const V d2 = x[2] - x[6];
        const V d3 = x[3] - x[5];
        const V t = (x[1] - x[7]) * c3;
        const V g = p1 * T(-0.5);
        const V m = x[4];

        y[0] = (((p0 + p1) + p2) + p3) + m;
        y[1] = d3 * c7 + (d2 * c5 + (d0 * c1 + t));
        y[2] = -((p3 * c4 + (p2 * c8 + (g - p0 * c2))) + m);
        y[3] = -(d3 * c3 + (d2 * c3 - d0 * c3));
        y[4] = (p3 * c8 + ((p0 * c4 + g) - p2 * c2)) + m;
        y[5] = d3 * c1 + ((d0 * c5 - t) - d2 * c7);
        y[6] = -((((p1 - p0 * half) - p2 * half) - p3 * half) + m);
        y[7] = -(d3 * c5 + ((t - d0 * c7) - d2 * c1));
        y[8] = ((p2 * c4 + (p0 * c8 + g)) - p3 * c2) + m;
    }
};

extern template class Dct2Butterfly9<float>;
extern template class Dct2Butterfly9<double>;

}  // namespace kelto
