// Dct2Butterfly15: unnormalised DCT-II of length 15 as a 3 x 5 prime-factor
// kernel. Five 3-point stages over fixed input triples give a sum, a half-sum
// difference and a scaled difference each; three five-point steps transform
// those; the outputs are single results or one sum/difference of two.
#pragma once

#include "butterflies.h"
#include "type2/dct2_steps.h"

namespace kelto {

template <class T>
class Dct2Butterfly15 final : public ButterflyExecutor<T, Dct2Butterfly15<T>, 15> {
public:
    // c6 = cos(pi/6), the cosine part of sincospi(-1/6) in T.
    explicit Dct2Butterfly15(T c6) : c6_(c6) {}

    template <class V>
    void kernel(const V (&x)[15], V (&y)[15]) const {
        // Triple j holds the inputs n with 2n + 1 = +-(2j + 1) mod 20, as
        // (c, p, q): 2n + 1 = +-3, +-1 and +-5 mod 12.
        V t[5];
        V h[5];
        V q[5];
        triple(x[10], x[0], x[9], t[0], h[0], q[0]);
        triple(x[1], x[11], x[8], t[1], h[1], q[1]);
        triple(x[7], x[12], x[2], t[2], h[2], q[2]);
        triple(x[13], x[6], x[3], t[3], h[3], q[3]);
        triple(x[4], x[5], x[14], t[4], h[4], q[4]);
        V a[5];
        V b[5];
        V c[5];
        dct2_steps::step5<T>(t, a);
        dct2_steps::step5<T>(h, b);
        dct2_steps::step5<T>(q, c);
        y[0] = a[0];
        y[3] = a[1];
        y[6] = a[2];
        y[9] = a[3];
        y[12] = a[4];
        y[10] = b[0];
        y[5] = c[0];
        y[1] = b[3] + c[2];
        y[11] = c[2] - b[3];
        y[2] = c[1] + b[4];
        y[8] = c[1] - b[4];
        y[4] = b[2] + c[3];
        y[14] = c[3] - b[2];
        y[7] = b[1] + c[4];
        y[13] = b[1] - c[4];
    }

private:
    template <class V>
    void triple(const V& c, const V& p, const V& q, V& sum, V& half, V& scaled) const {
        const V pq = p + q;
        sum = c + pq;
        half = pq * T(0.5) - c;
        scaled = (p - q) * c6_;
    }

    T c6_;
};

extern template class Dct2Butterfly15<float>;
extern template class Dct2Butterfly15<double>;

}  // namespace kelto
