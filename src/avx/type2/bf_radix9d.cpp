// AVX2/FMA DCT-II butterflies 81 (radix 3 over the 27) and 243 (radix 9 over
// the 27), f64.
#include <memory>

#include "avx/type2/bf_radix3.h"
#include "avx/type2/long_butterflies.h"

namespace kelto {
namespace {

// With the formulas below these are c_k = cos(2πk/9) and s_k = sin(2πk/9) for k = 1..4; c3 is
// exactly -1/2 and s3 equals sin(π/3).
constexpr double c1 = 0.766044443118978, c2 = 0.17364817766693041, c3 = -0.5, c4 = -0.9396926207859083;
constexpr double s1 = 0.6427876096865393, s2 = 0.984807753012208, s3 = 0.8660254037844386,
                 s4 = 0.3420201433256687;

// one and zero carry the tags Coef::One and Coef::Zero rather than Coef::Value, which sets exact
// unit and zero weights apart from general ones.
constexpr Weight one{Coef::One, 1.0, 1.0f}, zero{Coef::Zero, 0.0, 0.0f};
constexpr Weight w(double v) { return {Coef::Value, v, 0.0f}; }

// e(w, q) = cos(2 pi w s_q / 9), f(w, q) = sin(pi (2w - 1) s_q / 9), s_q = 4, 3, 2, 1.
struct Radix9Weights {
    // Row w, column q is e(w, q). For example, with w = 3 and s_q = 3 the angle is 2π, giving one,
    // and with s_q = 4 it is 8π/3, giving c3.
    static constexpr Weight kE[5][4] = {{one, one, one, one},
                                        {w(c4), w(c3), w(c2), w(c1)},
                                        {w(c1), w(c3), w(c4), w(c2)},
                                        {w(c3), one, w(c3), w(c3)},
                                        {w(c2), w(c3), w(c1), w(c4)}};
    // Worked row w = 2: sin(π s_q/3) for s_q = 4, 3, 2, 1 gives -s3, 0, s3, s3.
    static constexpr Weight kF[5][4] = {{zero, zero, zero, zero},
                                        {w(s2), w(s3), w(s1), w(s4)},
                                        {w(-s3), zero, w(s3), w(s3)},
                                        {w(s1), w(-s3), w(-s4), w(s2)},
                                        {w(-s4), w(s3), w(-s2), w(s1)}};
};

class AvxDct2Butterfly81D final : public Radix3Composite81<double> {
    using Radix3Composite81::Radix3Composite81;
};
// The 56 matches the length of each of the two twiddle tables the 243 factory takes.
class AvxDct2Butterfly243D final : public RadixPComposite243<double, 4, 56, Radix9Weights> {
    using RadixPComposite243::RadixPComposite243;
};

}  // namespace

ExecutorHandle<double> make_avx_dct2_butterfly81d(const std::array<AvxStoreD, 28>& twiddles,
                                                  ExecutorHandle<double> dct27) {
    return std::make_shared<const AvxDct2Butterfly81D>(twiddles, std::move(dct27));
}

// The tangent table comes first and the cosine table second, each of 56 vectors; the 27 executor
// is moved in last.
ExecutorHandle<double> make_avx_dct2_butterfly243d(const std::array<AvxStoreD, 56>& tan_twiddles,
                                                   const std::array<AvxStoreD, 56>& cos_twiddles,
                                                   ExecutorHandle<double> dct27) {
    return std::make_shared<const AvxDct2Butterfly243D>(tan_twiddles, cos_twiddles, std::move(dct27));
}

}  // namespace kelto
