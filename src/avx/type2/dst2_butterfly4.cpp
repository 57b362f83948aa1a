// AVX2/FMA DST-II of length 4.
#include <memory>

#include "avx/type2/butterflies.h"
#include "avx/type2/butterfly_frame.h"
#include "avx/type2/dct2_kernels.h"

namespace kelto {
namespace {

// Folds the four inputs into end-pair sums p, q and differences d, e, then forms each output from
// those with at most one fused multiply-add.
template <class T>
struct KernelDst4 {
    T a;  // cos(pi/8)
    T b;  // sin(pi/8)
    template <class V>
    KELTO_AVX2 void operator()(const V (&x)[4], V (&y)[4]) const {
        const V p = x[0] + x[3];
        const V q = x[1] + x[2];
        const V d = x[0] - x[3];
        // The reverse order of d, so y[1] takes d - e and y[3] takes e + d. For x = (1, 0, 0, 0):
        // y = (b, sqrt(1/2), a, 1).
        const V e = x[2] - x[1];
        y[0] = fmadd(V(a), q, p * b);
        y[1] = (d - e) * kAvxSqrtHalf<T>;
        y[2] = fmadd(p, V(a), -(q * b));
        y[3] = e + d;
    }
};

class AvxDst2Butterfly4D final : public AvxButterfly<double, 4, KernelDst4<double>> {
    using AvxButterfly::AvxButterfly;
};
class AvxDst2Butterfly4F final : public AvxButterfly<float, 4, KernelDst4<float>> {
    using AvxButterfly::AvxButterfly;
};

}  // namespace

// a and b go into the kernel unchanged, so callers pass cos(pi/8) and sin(pi/8) in that order.
ExecutorHandle<double> make_avx_dst2_butterfly4d(double a, double b) {
    return std::make_shared<const AvxDst2Butterfly4D>(KernelDst4<double>{a, b});
}
ExecutorHandle<float> make_avx_dst2_butterfly4f(float a, float b) {
    return std::make_shared<const AvxDst2Butterfly4F>(KernelDst4<float>{a, b});
}

}  // namespace kelto
