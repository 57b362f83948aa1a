// AVX2/FMA radix-6 DCT-II butterflies 36 and 216, f32.
#include <memory>

#include "avx/type2/bf_radix6.h"
#include "avx/type2/long_butterflies.h"

namespace kelto {
namespace {

// Here too one Kernel36 serves as both the group kernel and the per-block kernel of the grouped
// frame.
class AvxDct2Butterfly36F final
    : public AvxGroupedBlockButterfly<float, 36, Kernel36<float>, Kernel36<float>, false> {
    using AvxGroupedBlockButterfly::AvxGroupedBlockButterfly;
};
class AvxDct2Butterfly216F final : public Radix6Composite216<float> {
    using Radix6Composite216::Radix6Composite216;
};

}  // namespace

// 7 vectors of eight floats give 56 values, matching the 14 four-lane vectors of the f64 factory;
// cos_pi_6 goes into the same kernel.
ExecutorHandle<float> make_avx_dct2_butterfly36f(const std::array<AvxStoreF, 7>& twiddles, float cos_pi_6) {
    const Kernel36<float> k(twiddles, cos_pi_6);
    return std::make_shared<const AvxDct2Butterfly36F>(k, k);
}

// The 216 takes a 35-vector table and a ready length-36 executor, which is moved into the
// composite.
ExecutorHandle<float> make_avx_dct2_butterfly216f(const std::array<AvxStoreF, 35>& twiddles,
                                                   ExecutorHandle<float> dct36) {
    return std::make_shared<const AvxDct2Butterfly216F>(twiddles, std::move(dct36));
}

}  // namespace kelto
