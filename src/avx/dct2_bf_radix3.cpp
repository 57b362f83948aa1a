// AVX2/FMA DCT-II butterflies 81 (radix 3 over the 27) and 243 (radix 3 over
// the 81), f32.
#include <memory>

#include "avx/type2/bf_radix3.h"
#include "avx/type2/long_butterflies.h"

namespace kelto {
namespace {

constexpr Weight one{Coef::One, 1.0, 1.0f}, zero{Coef::Zero, 0.0, 0.0f};

// e(0) = 1, e(1) = cos(2 pi / 3), f(1) = sin(pi / 3).
struct Radix3Weights {
    // Only the float field carries the value: e(1) = -0.5 and f(1) = 0.8660254. The double slot is
    // 0.0, and both classes here are float.
    static constexpr Weight kE[2][1] = {{one}, {{Coef::Value, 0.0, -0.5f}}};
    static constexpr Weight kF[2][1] = {{zero}, {{Coef::Value, 0.0, 0.8660254f}}};
};

// The inheriting constructors pass the twiddles and the inner executor straight to the base.
class AvxDct2Butterfly81F final : public Radix3Composite81<float> {
    using Radix3Composite81::Radix3Composite81;
};
// The 20 matches the twenty-entry tan and cos twiddle arrays passed in below.
class AvxDct2Butterfly243F final : public RadixPComposite243<float, 1, 20, Radix3Weights> {
    using RadixPComposite243::RadixPComposite243;
};

}  // namespace

// The executor is shared as a const object; the by-value inner handle is moved into it.
ExecutorHandle<float> make_avx_dct2_butterfly81f(const std::array<AvxStoreF, 16>& twiddles,
                                                 ExecutorHandle<float> dct27) {
    return std::make_shared<const AvxDct2Butterfly81F>(twiddles, std::move(dct27));
}

ExecutorHandle<float> make_avx_dct2_butterfly243f(const std::array<AvxStoreF, 20>& tan_twiddles,
                                                  const std::array<AvxStoreF, 20>& cos_twiddles,
                                                  ExecutorHandle<float> dct81) {
    return std::make_shared<const AvxDct2Butterfly243F>(tan_twiddles, cos_twiddles, std::move(dct81));
}

}  // namespace kelto
