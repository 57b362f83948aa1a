// AVX2/FMA DCT-II of length 16: the length-8 kernel on the folded sums for
// the even outputs, four rotations of the folded differences for the odd ones.
#include <array>
#include <memory>

#include "avx/type2/butterflies.h"
#include "avx/type2/butterfly_frame.h"
#include "avx/type2/dct2_kernels.h"

namespace kelto {
namespace {

// s holds eight (cos, sin) pairs in the order butterflies.h gives: s[0..5] are the length-8 set,
// s[6..7] are π/8 again, and s[8..15] are the odd multiples of π/32.
template <class T>
struct Kernel16 {
    std::array<T, 16> s;
    template <class V>
    KELTO_AVX2 void operator()(const V (&x)[16], V (&y)[16]) const {
        const T r = kAvxSqrtHalf<T>;
        V P[8];
        V D[8];
        for (int n = 0; n < 8; ++n) {
            P[n] = x[n] + x[15 - n];
            D[n] = x[n] - x[15 - n];
        }
        V e[8];
        // dct2_kernel8 takes its constants from the start of s, and its eight outputs land on
        // y[0], y[2], .. y[14].
        dct2_kernel8<T>(s.data(), P, e);
        for (int j = 0; j < 8; ++j) y[2 * j] = e[j];

        // Pair j, at s[8 + 2j], rotates (D[j], D[7 - j]) into E_j and F_j; for j = 3 that is D[3]
        // and D[4] with s[14] and s[15].
        const V E0 = fmadd(D[0], V(s[8]), D[7] * s[9]);
        const V F0 = fmadd(D[7], V(s[8]), -(D[0] * s[9]));
        const V E1 = fmadd(D[1], V(s[10]), D[6] * s[11]);
        const V F1 = fmadd(D[6], V(s[10]), -(D[1] * s[11]));
        const V E2 = fmadd(D[2], V(s[12]), D[5] * s[13]);
        const V F2 = fmadd(D[5], V(s[12]), -(D[2] * s[13]));
        const V E3 = fmadd(D[3], V(s[14]), D[4] * s[15]);
        const V F3 = fmadd(D[4], V(s[14]), -(D[3] * s[15]));
        // y[1] and y[15] are plain sums of the E and F terms, and y[7] and y[9] share the r-scaled
        // differences A and B.
        y[1] = (E1 + E2) + (E3 + E0);
        y[15] = (F1 - F2) + (F3 - F0);
        const V A = ((E3 + E0) - (E1 + E2)) * r;
        const V B = ((F3 - F0) - (F1 - F2)) * r;
        y[7] = A + B;
        y[9] = A - B;
        const V G = fmadd(E0 - E3, V(s[0]), -((E2 - E1) * s[1]));
        const V H = fmadd(F2 + F1, V(s[6]), (F3 + F0) * s[7]);
        y[3] = G - H;
        y[5] = G + H;
        const V I = fmadd(E2 - E1, V(s[0]), (E0 - E3) * s[1]);
        const V J = fmadd(F3 + F0, V(s[6]), -((F2 + F1) * s[7]));
        y[11] = I - J;
        y[13] = J + I;
    }
};

class AvxDct2Butterfly16D final : public AvxButterfly<double, 16, Kernel16<double>> {
    using AvxButterfly::AvxButterfly;
};
class AvxDct2Butterfly16F final : public AvxButterfly<float, 16, Kernel16<float>> {
    using AvxButterfly::AvxButterfly;
};

}  // namespace

ExecutorHandle<double> make_avx_dct2_butterfly16d(const std::array<double, 16>& s) {
    return std::make_shared<const AvxDct2Butterfly16D>(Kernel16<double>{s});
}
ExecutorHandle<float> make_avx_dct2_butterfly16f(const std::array<float, 16>& s) {
    return std::make_shared<const AvxDct2Butterfly16F>(Kernel16<float>{s});
}

}  // namespace kelto
