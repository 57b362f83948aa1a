// AVX2/FMA DCT-II of length 4.
#include <memory>

#include "avx/type2/butterflies.h"
#include "avx/type2/butterfly_frame.h"
#include "avx/type2/dct2_kernels.h"

namespace kelto {
namespace {

template <class T>
struct Kernel4 {
    // a and b come from the factory as given. Each of them enters both y[1] and y[3].
    T a;  // cos(pi/8)
    T b;  // sin(pi/8)
    template <class V>
    KELTO_AVX2 void operator()(const V (&x)[4], V (&y)[4]) const {
        // These are the sums and differences of the mirrored pairs (x0, x3) and (x1, x2). y[0] and
        // y[2] use only the sums, while y[1] and y[3] use only the differences.
        const V s = x[0] + x[3];
        const V t = x[1] + x[2];
        const V d = x[0] - x[3];
        const V e = x[2] - x[1];
        y[0] = t + s;
        // y[1] = a d - b e and y[3] = a e + b d, each with one fused rounding. For x = (1, 0, 0,
        // 0) the outputs are (1, a, kAvxSqrtHalf, b).
        y[1] = fmadd(d, V(a), -(e * b));
        y[2] = (s - t) * kAvxSqrtHalf<T>;
        y[3] = fmadd(V(a), e, d * b);
    }
};

class AvxDct2Butterfly4D final : public AvxButterfly<double, 4, Kernel4<double>> {
    using AvxButterfly::AvxButterfly;
};
class AvxDct2Butterfly4F final : public AvxButterfly<float, 4, Kernel4<float>> {
    using AvxButterfly::AvxButterfly;
};

}  // namespace

ExecutorHandle<double> make_avx_dct2_butterfly4d(double a, double b) {
    return std::make_shared<const AvxDct2Butterfly4D>(Kernel4<double>{a, b});
}
ExecutorHandle<float> make_avx_dct2_butterfly4f(float a, float b) {
    return std::make_shared<const AvxDct2Butterfly4F>(Kernel4<float>{a, b});
}

}  // namespace kelto
