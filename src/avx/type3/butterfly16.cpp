// AVX2/FMA DCT-III of length 16: the even half a DCT-III of 8 (itself a
// DCT-III of 4 and a DCT-IV of 4), the odd half a DCT-IV of 8 whose last
// rotation fuses its product with the sums O1 + L, O2 + X, O2 - X, O1 - L.
// Groups of 4 (f64) or 8 (f32) blocks run one block per lane, as does a
// partial group of those left over when they fill more than half the lanes
// (lane_rows.h); otherwise they run one at a time with the same operations.
#include <array>
#include <memory>

#include "avx/type3/lane_rows.h"
#include "avx/type3/butterflies.h"
#include "avx/type3/split_steps.h"

namespace kelto {
namespace {

template <class T>
struct Dct3Kernel16 {
    std::array<T, 18> t;

    template <class V>
    KELTO_AVX2 void operator()(const V (&x)[16], V (&y)[16]) const {
        const V r = kDct3SqrtHalf<T>;
        const T C0 = t[0], S0 = t[1], C1 = t[2], S1 = t[3], C2 = t[4], S2 = t[5], C3 = t[6], S3 = t[7];
        const T C4 = t[8], S4 = t[9], C5 = t[10], S5 = t[11], C6 = t[12], S6 = t[13], C7 = t[14], S7 = t[15];
        const T C8 = t[16], S8 = t[17];

        // Even half.
        const V h0 = x[0] * V(kDct3Half<T>);
        const V r8 = x[8] * r;
        const V a0 = h0 + r8;
        const V a1 = h0 - r8;
        const V b0 = (x[4] * C8) + (x[12] * S8);
        const V b1 = (x[4] * S8) - (x[12] * C8);
        const V e0 = a0 + b0;
        const V e1 = a1 + b1;
        const V e2 = a1 - b1;
        const V e3 = a0 - b0;
        const V p = r * (x[6] + x[10]);
        const V q = r * (x[6] - x[10]);
        const V xp = x[2] + p;
        const V xm = x[2] - p;
        const V qp = q + x[14];
        const V qm = q - x[14];
        const V f0 = (xp * C6) + (qp * S6);
        const V f3 = (xp * S6) - (qp * C6);
        const V f1 = (xm * C7) + (qm * S7);
        const V f2 = (xm * S7) - (qm * C7);
        const V E[8] = {e0 + f0, e1 + f1, e2 + f2, e3 + f3, e3 - f3, e2 - f2, e1 - f1, e0 - f0};

        // Odd half.
        const V g = r * (x[7] + x[9]);
        const V h = r * (x[7] - x[9]);
        const V O1 = x[1] + g;
        const V O2 = x[1] - g;
        const V R1 = h + x[15];
        const V R2 = x[15] - h;
        const V s35 = x[3] + x[5];
        const V d35 = x[3] - x[5];
        const V s1113 = x[11] + x[13];
        const V d1113 = x[11] - x[13];
        const V L = (s35 * C4) + (s1113 * S4);
        const V X = (s35 * S4) - (s1113 * C4);
        const V P = (d1113 * C5) + (d35 * S5);
        const V J = (d1113 * S5) - (d35 * C5);
        const V ol = O1 + L;
        const V pr = P + R1;
        const V ox = O2 + X;
        const V jr = J + R2;
        const V oxm = O2 - X;
        const V rj = R2 - J;
        const V olm = O1 - L;
        const V prm = P - R1;
        V D[8];
        D[0] = fmadd(ol, V(C0), pr * S0);
        D[7] = fmadd(ol, V(S0), -(pr * C0));
        D[1] = fmadd(ox, V(C1), -(jr * S1));
        D[6] = fmadd(ox, V(S1), jr * C1);
        D[2] = fmadd(oxm, V(C2), rj * S2);
        D[5] = fmadd(oxm, V(S2), -(rj * C2));
        D[3] = fmadd(olm, V(C3), prm * S3);
        D[4] = fmadd(olm, V(S3), -(prm * C3));

        for (int k = 0; k < 8; ++k) {
            y[k] = E[k] + D[k];
            y[15 - k] = E[k] - D[k];
        }
    }
};

class AvxDct3Butterfly16D final : public AvxRowsButterfly<double, 16, Dct3Kernel16<double>> {
    using AvxRowsButterfly::AvxRowsButterfly;
};
class AvxDct3Butterfly16F final : public AvxRowsButterfly<float, 16, Dct3Kernel16<float>> {
    using AvxRowsButterfly::AvxRowsButterfly;
};

}  // namespace

ExecutorHandle<double> make_avx_dct3_butterfly16d(const std::array<double, 18>& t) {
    return std::make_shared<const AvxDct3Butterfly16D>(Dct3Kernel16<double>{t});
}
ExecutorHandle<float> make_avx_dct3_butterfly16f(const std::array<float, 18>& t) {
    return std::make_shared<const AvxDct3Butterfly16F>(Dct3Kernel16<float>{t});
}

}  // namespace kelto
