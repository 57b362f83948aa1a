// DCT-II of length 12 by the prime-factor split 12 = 3 * 4: four 3-point
// stages over fixed input triples, then 4-point stages with the pi/8 rotation.
#pragma once

#include "butterflies.h"

namespace kelto {

template <class T>
class Dct2Butterfly12 final : public ButterflyExecutor<T, Dct2Butterfly12<T>, 12> {
public:
    // c8 = cos(pi/8), s8 = sin(pi/8), c6 = cos(pi/6), computed in T.
    Dct2Butterfly12(T c8, T s8, T c6) : c8_(c8), s8_(s8), c6_(c6) {}

    template <class V>
    void kernel(const V (&x)[12], V (&y)[12]) const {
        const T h = kSqrtHalf<T>;
        const T c8 = c8_;
        const T s8 = s8_;
        // Triple i holds the n with 2n + 1 = +-(2i + 1) mod 8, ordered so that
        // 2n + 1 reads +-1, +-3, +-5 mod 12.
        const V p[4] = {x[0], x[6], x[5], x[11]};
        const V q[4] = {x[7], x[1], x[10], x[4]};
        const V r[4] = {x[8], x[9], x[2], x[3]};
        V u[4];
        V v[4];
        V w[4];
        for (int i = 0; i < 4; ++i) {
            const V pr = p[i] + r[i];
            u[i] = q[i] + pr;
            v[i] = (p[i] - r[i]) * c6_;
            w[i] = pr * T(0.5) - q[i];
        }

        const V u21 = u[2] + u[1];
        const V u30 = u[3] + u[0];
        const V u0m3 = u[0] - u[3];
        const V u2m1 = u[2] - u[1];
        y[0] = u21 + u30;
        y[3] = u0m3 * c8 - u2m1 * s8;
        y[6] = (u30 - u21) * h;
        y[9] = u2m1 * c8 + u0m3 * s8;

        const V v30 = v[3] + v[0];
        const V v21 = v[2] + v[1];
        y[4] = v21 + v30;
        const V kk = (v30 - v21) * h;
        const V pp = v[0] - v[3];
        const V qq = v[2] - v[1];
        const V ii = pp * c8 - qq * s8;
        const V gg = qq * c8 + pp * s8;

        const V w30 = w[3] + w[0];
        const V w21 = w[2] + w[1];
        const V w0m3 = w[0] - w[3];
        const V w2m1 = w[2] - w[1];
        y[8] = w21 + w30;
        const V ll = (w30 - w21) * h;
        const V jj = w2m1 * c8 + w0m3 * s8;
        const V mm = w0m3 * c8 - w2m1 * s8;

        y[1] = ii + jj;
        y[7] = ii - jj;
        y[2] = kk + ll;
        y[10] = kk - ll;
        y[5] = gg + mm;
        y[11] = mm - gg;
    }

private:
    T c8_;
    T s8_;
    T c6_;
};

extern template class Dct2Butterfly12<float>;
extern template class Dct2Butterfly12<double>;

}  // namespace kelto
