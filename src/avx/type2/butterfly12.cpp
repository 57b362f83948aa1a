// AVX2/FMA DCT-II of length 12.
#include <memory>

#include "avx/type2/butterflies.h"
#include "avx/type2/butterfly_frame.h"
#include "avx/type2/dct2_kernels.h"

namespace kelto {
namespace {

// Twelve points are treated as three by four. The outputs at multiples of 3 come from a 4-point
// transform of the three-input sums u0..u3, and the others come from the half-weighted residuals
// m, o, t, v and the h-scaled differences E, L, M, F.
template <class T>
struct Kernel12 {
    T p;  // cos(pi/8)
    T q;  // sin(pi/8)
    T h;  // cos(pi/6)
    template <class V>
    KELTO_AVX2 void operator()(const V (&x)[12], V (&y)[12]) const {
        const T r = kAvxSqrtHalf<T>;
        const V half = V(T(0.5));
        // Each u sums one index group, {0, 7, 8}, {1, 6, 9}, {2, 5, 10} and {3, 4, 11}, in a fixed
        // order.
        const V u0 = (x[0] + x[7]) + x[8];
        const V u1 = x[9] + (x[1] + x[6]);
        const V u2 = (x[5] + x[10]) + x[2];
        const V u3 = (x[11] + x[4]) + x[3];
        // One fused step gives half the pair minus the third value: x0 = x8 = 2 and x7 = 1 give m
        // = 4 · 0.5 - 1 = 1.
        const V m = fmadd(x[0] + x[8], half, -x[7]);
        const V o = fmadd(x[9] + x[6], half, -x[1]);
        const V t = fmadd(x[5] + x[2], half, -x[10]);
        const V v = fmadd(x[11] + x[3], half, -x[4]);
        const V E = (x[0] - x[8]) * h;
        const V L = (x[11] - x[3]) * h;
        const V M = (x[5] - x[2]) * h;
        const V F = (x[6] - x[9]) * h;
        // Constant input 1 gives u = 3 each and y[0] = 12, while every residual and difference,
        // and thus every other output, is 0.
        y[0] = (u2 + u1) + (u3 + u0);
        y[6] = ((u3 + u0) - (u2 + u1)) * r;
        y[3] = fmadd(u0 - u3, V(p), -((u2 - u1) * q));
        y[9] = fmadd(u2 - u1, V(p), (u0 - u3) * q);
        const V R = E - L;
        const V G = M - F;
        const V E2 = E + L;
        const V F2 = F + M;
        y[4] = F2 + E2;
        const V Nn = fmadd(R, V(p), -(G * q));
        const V G2 = fmadd(G, V(p), R * q);
        y[8] = (t + o) + (v + m);
        const V X = fmadd(m - v, V(p), -((t - o) * q));
        const V O = fmadd(t - o, V(p), (m - v) * q);
        const V P = (E2 - F2) * r;
        const V Q = ((v + m) - (t + o)) * r;
        // Each remaining pair of outputs is the sum and difference of two rotated or r-scaled
        // terms.
        y[1] = Nn + O;
        y[7] = Nn - O;
        y[2] = P + Q;
        y[10] = P - Q;
        y[5] = G2 + X;
        y[11] = X - G2;
    }
};

class AvxDct2Butterfly12D final : public AvxButterfly<double, 12, Kernel12<double>> {
    using AvxButterfly::AvxButterfly;
};
class AvxDct2Butterfly12F final : public AvxButterfly<float, 12, Kernel12<float>> {
    using AvxButterfly::AvxButterfly;
};

}  // namespace

ExecutorHandle<double> make_avx_dct2_butterfly12d(double p, double q, double h) {
    return std::make_shared<const AvxDct2Butterfly12D>(Kernel12<double>{p, q, h});
}
ExecutorHandle<float> make_avx_dct2_butterfly12f(float p, float q, float h) {
    return std::make_shared<const AvxDct2Butterfly12F>(Kernel12<float>{p, q, h});
}

}  // namespace kelto
