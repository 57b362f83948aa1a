// DCT-II of length 24 by the prime-factor split 24 = 3 * 8: eight 3-point
// stages over fixed input groups give three sequences of length 8 (sums,
// half-differences, scaled differences), one 8-point flow graph runs on each,
// and a fixed map takes the outputs from one result or a sum or difference of
// two.
#pragma once

#include <array>

#include "butterflies.h"

namespace kelto {

template <class T>
class Dct2Butterfly24 final : public ButterflyExecutor<T, Dct2Butterfly24<T>, 24> {
public:
    // cos(pi/8), sin(pi/8), cos(pi/16), sin(pi/16), cos(3pi/16), sin(3pi/16)
    // and sqrt(3)/2, computed in T.
    explicit Dct2Butterfly24(const std::array<T, 7>& k) : k_(k) {}

    template <class V>
    void kernel(const V (&x)[24], V (&y)[24]) const {
        const T c6 = k_[6];
        // Group n holds x[n], x[15 - n] and x[16 + n]; c is the member whose
        // index is 1 mod 3, and the order of a and b sets the sign of q.
        const V a[8] = {x[0], x[17], x[18], x[12], x[11], x[5], x[6], x[23]};
        const V b[8] = {x[15], x[14], x[2], x[3], x[20], x[21], x[9], x[8]};
        const V c[8] = {x[16], x[1], x[13], x[19], x[4], x[10], x[22], x[7]};
        V s[8];
        V p[8];
        V q[8];
        for (int n = 0; n < 8; ++n) {
            const V h = a[n] + b[n];
            s[n] = c[n] + h;
            p[n] = h * T(0.5) - c[n];
            q[n] = (a[n] - b[n]) * c6;
        }
        V ys[8];
        V yp[8];
        V yq[8];
        eight(s, ys);
        eight(p, yp);
        eight(q, yq);

        y[0] = ys[0];
        y[1] = yq[3] + yp[5];
        y[2] = yq[2] + yp[6];
        y[3] = ys[1];
        y[4] = yq[4] + yp[4];
        y[5] = yq[1] + yp[7];
        y[6] = ys[2];
        y[7] = yq[5] + yp[3];
        y[8] = yq[0];
        y[9] = ys[3];
        y[10] = yq[6] + yp[2];
        y[11] = yq[1] - yp[7];
        y[12] = ys[4];
        y[13] = yq[7] + yp[1];
        y[14] = yq[2] - yp[6];
        y[15] = ys[5];
        y[16] = yp[0];
        y[17] = yq[3] - yp[5];
        y[18] = ys[6];
        y[19] = yp[1] - yq[7];
        y[20] = yq[4] - yp[4];
        y[21] = ys[7];
        y[22] = yp[2] - yq[6];
        y[23] = yq[5] - yp[3];
    }

private:
    // The unnormalised 8-point DCT-II of w.
    template <class V>
    void eight(const V (&w)[8], V (&out)[8]) const {
        const T r = kSqrtHalf<T>;
        const T c8 = k_[0];
        const T s8 = k_[1];
        const T c1 = k_[2];
        const T s1 = k_[3];
        const T c3 = k_[4];
        const T s3 = k_[5];
        const V e0 = w[0] + w[7];
        const V e1 = w[1] + w[6];
        const V e2 = w[2] + w[5];
        const V e3 = w[3] + w[4];
        const V d0 = w[0] - w[7];
        const V d1 = w[1] - w[6];
        const V d2 = w[2] - w[5];
        const V d3 = w[3] - w[4];
        const V e21 = e2 + e1;
        const V e30 = e3 + e0;
        out[0] = e21 + e30;
        out[4] = (e30 - e21) * r;
        const V e0m3 = e0 - e3;
        const V e2m1 = e2 - e1;
        out[2] = e0m3 * c8 - e2m1 * s8;
        out[6] = e2m1 * c8 + e0m3 * s8;
        const V t0 = d0 * c1 + d3 * s1;
        const V t1 = d1 * c3 + d2 * s3;
        const V t2 = d2 * c3 - d1 * s3;
        const V t3 = d3 * c1 - d0 * s1;
        const V u0 = (t0 - t1) * r;
        const V u1 = (t3 + t2) * r;
        out[1] = t1 + t0;
        out[3] = u0 - u1;
        out[5] = u1 + u0;
        out[7] = t2 - t3;
    }

    std::array<T, 7> k_;
};

// The portable executor of length 24 as its cache cell builds it: sincospi
// at -1/6, -1/8, -1/16 and -3/16 in T, in that order.
template <class T>
ExecutorHandle<T> make_dct2_butterfly24();

extern template class Dct2Butterfly24<float>;
extern template class Dct2Butterfly24<double>;

}  // namespace kelto
