// DCT-II of length 21 by the prime-factor split 21 = 3 * 7: seven 3-point
// stages over fixed input triples, one 7-point routine over each of their
// three outputs, and a sum-and-difference map onto the 21 outputs.
#pragma once

#include "butterflies.h"

namespace kelto {

template <class T>
class Dct2Butterfly21 final : public ButterflyExecutor<T, Dct2Butterfly21<T>, 21> {
public:
    // w = cos(pi/6), the cosine of sincospi(-1/6) in T; every product by
    // sqrt(3)/2 uses it.
    explicit Dct2Butterfly21(T w) : w_(w) {}

    template <class V>
    void kernel(const V (&x)[21], V (&y)[21]) const {
        // Triple p holds the n with 2n + 1 = +-(2p + 1) mod 28: first
        // 2n + 1 = +-1 mod 12, middle a multiple of 3, last +-5 mod 12.
        const V first[7] = {x[0], x[12], x[11], x[17], x[18], x[5], x[6]};
        const V middle[7] = {x[13], x[1], x[16], x[10], x[4], x[19], x[7]};
        const V last[7] = {x[14], x[15], x[2], x[3], x[9], x[8], x[20]};
        V s[7];
        V r[7];
        V t[7];
        for (int p = 0; p < 7; ++p) {
            const V u = first[p] + last[p];
            s[p] = middle[p] + u;
            r[p] = u * T(0.5) - middle[p];
            t[p] = (first[p] - last[p]) * w_;
        }
        V as[7];
        V ar[7];
        V at[7];
        seven(s, as);
        seven(r, ar);
        seven(t, at);

        y[0] = as[0];
        y[1] = ar[5] - at[2];
        y[2] = ar[4] - at[3];
        y[3] = as[1];
        y[4] = at[1] - ar[6];
        y[5] = at[4] - ar[3];
        y[6] = -as[2];
        y[7] = at[0];
        y[8] = at[5] - ar[2];
        y[9] = -as[3];
        y[10] = ar[6] + at[1];
        y[11] = ar[1] - at[6];
        y[12] = as[4];
        y[13] = (-at[2]) - ar[5];
        y[14] = ar[0];
        y[15] = as[5];
        y[16] = (-at[3]) - ar[4];
        y[17] = -((-at[6]) - ar[1]);
        y[18] = -as[6];
        y[19] = ar[3] + at[4];
        y[20] = -(ar[2] + at[5]);
    }

private:
    // a = (D0, D1, -D2, -D3, D4, D5, -D6), D the 7-point DCT-II of v.
    template <class V>
    static void seven(const V (&v)[7], V (&a)[7]) {
        const T c1 = T(0.9749279121818236);  // cos(pi/14)
        const T c2 = T(0.9009688679024191);  // cos(2pi/14)
        const T c3 = T(0.7818314824680298);  // cos(3pi/14)
        const T c4 = T(0.6234898018587335);  // cos(4pi/14)
        const T c5 = T(0.4338837391175581);  // cos(5pi/14)
        const T c6 = T(0.2225209339563144);  // cos(6pi/14)
        const V p0 = v[0] + v[6];
        const V p1 = v[1] + v[5];
        const V p2 = v[2] + v[4];
        const V h = v[3];
        const V q0 = v[0] - v[6];
        const V q1 = v[1] - v[5];
        const V q2 = v[2] - v[4];
        a[0] = ((p1 + p0) + p2) + h;
        a[1] = q2 * c5 + (q1 * c3 + q0 * c1);
        a[2] = (p2 * c4 + (p1 * (-c6) - p0 * c2)) + h;
        a[3] = q2 * c1 + (q1 * c5 - q0 * c3);
        a[4] = ((p0 * c4 - p1 * c2) - p2 * c6) + h;
        a[5] = q2 * c3 + (q0 * c5 - q1 * c1);
        a[6] = ((p1 * c4 - p0 * c6) - p2 * c2) + h;
    }

    T w_;
};

// The portable executor of length 21 as its cache cell builds it: w from
// sincospi(-1/6) in T.
template <class T>
ExecutorHandle<T> make_dct2_butterfly21();

extern template class Dct2Butterfly21<float>;
extern template class Dct2Butterfly21<double>;

}  // namespace kelto
