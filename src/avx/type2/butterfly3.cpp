// AVX2/FMA DCT-II of length 3.
#include <memory>

#include "avx/type2/butterflies.h"
#include "avx/type2/butterfly_frame.h"
#include "avx/type2/dct2_kernels.h"

namespace kelto {
namespace {

template <class T>
struct Kernel3 {
    // The factor of y[1], stored exactly as the factory receives it, with no check of its value.
    T c;  // cos(pi/6)
    template <class V>
    KELTO_AVX2 void operator()(const V (&x)[3], V (&y)[3]) const {
        // The parentheses fix the order of the additions, and so the rounding, which is the same
        // for the lane and the scalar instantiations.
        y[0] = (x[0] + x[1]) + x[2];
        y[1] = (x[0] - x[2]) * c;
        // Half of x[0] + x[2], less x[1], in one fused rounding. For x = (1, 2, 3) the three
        // outputs are (6, -2c, 0).
        y[2] = fmadd(x[0] + x[2], V(T(0.5)), -x[1]);
    }
};

class AvxDct2Butterfly3D final : public AvxButterfly<double, 3, Kernel3<double>> {
    using AvxButterfly::AvxButterfly;
};
class AvxDct2Butterfly3F final : public AvxButterfly<float, 3, Kernel3<float>> {
    using AvxButterfly::AvxButterfly;
};

}  // namespace

ExecutorHandle<double> make_avx_dct2_butterfly3d(double c) {
    return std::make_shared<const AvxDct2Butterfly3D>(Kernel3<double>{c});
}
ExecutorHandle<float> make_avx_dct2_butterfly3f(float c) {
    return std::make_shared<const AvxDct2Butterfly3F>(Kernel3<float>{c});
}

}  // namespace kelto
