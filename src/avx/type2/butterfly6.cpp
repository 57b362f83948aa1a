// AVX2/FMA DCT-II of length 6.
#include <memory>

#include "avx/type2/butterflies.h"
#include "avx/type2/butterfly_frame.h"
#include "avx/type2/dct2_kernels.h"

namespace kelto {
namespace {

template <class T>
struct Kernel6 {
    T c;  // cos(pi/6)
    template <class V>
    KELTO_AVX2 void operator()(const V (&x)[6], V (&y)[6]) const {
        // Mirrored pairs: the sums p feed the even outputs and the differences scaled by r feed
        // the odd ones. p1 and u pair x[4] with x[1], so u is x[4] - x[1].
        const T r = kAvxSqrtHalf<T>;
        const V p0 = x[0] + x[5];
        const V p1 = x[4] + x[1];
        const V p2 = x[2] + x[3];
        const V m = (x[0] - x[5]) * r;
        const V u = (x[4] - x[1]) * r;
        const V o = (x[3] - x[2]) * r;
        // The even outputs are Kernel3's three formulas applied to (p0, p1, p2).
        y[0] = (p0 + p1) + p2;
        y[2] = (p0 - p2) * c;
        y[4] = fmadd(p0 + p2, V(T(0.5)), -p1);
        // The odd outputs apply the same formulas to (m, u, o), then split the last two into sum
        // and difference. For x = (1, 0, 0, 0, 0, 0) this gives y1 = r c + r/2, y3 = r and y5 = r
        // c - r/2.
        y[3] = (m + u) + o;
        const V t = (m - o) * c;
        const V v = fmadd(m + o, V(T(0.5)), -u);
        y[1] = t + v;
        y[5] = t - v;
    }
};

class AvxDct2Butterfly6D final : public AvxButterfly<double, 6, Kernel6<double>> {
    using AvxButterfly::AvxButterfly;
};
class AvxDct2Butterfly6F final : public AvxButterfly<float, 6, Kernel6<float>> {
    using AvxButterfly::AvxButterfly;
};

}  // namespace

ExecutorHandle<double> make_avx_dct2_butterfly6d(double c) {
    return std::make_shared<const AvxDct2Butterfly6D>(Kernel6<double>{c});
}
ExecutorHandle<float> make_avx_dct2_butterfly6f(float c) {
    return std::make_shared<const AvxDct2Butterfly6F>(Kernel6<float>{c});
}

}  // namespace kelto
