// AVX2/FMA radix-6 DCT-II butterflies 36 and 216, f64.
#include <memory>

#include "avx/type2/bf_radix6.h"
#include "avx/type2/long_butterflies.h"

namespace kelto {
namespace {

// The same Kernel36 fills both kernel slots of the grouped frame, so the group path and the
// single-block path share one kernel type and one set of constants.
class AvxDct2Butterfly36D final
    : public AvxGroupedBlockButterfly<double, 36, Kernel36<double>, Kernel36<double>, false> {
    using AvxGroupedBlockButterfly::AvxGroupedBlockButterfly;
};
class AvxDct2Butterfly216D final : public Radix6Composite216<double> {
    using Radix6Composite216::Radix6Composite216;
};

}  // namespace

// The 14 vectors of four doubles hold 56 values, the same count the f32 factory gets from 7
// vectors of eight floats.
ExecutorHandle<double> make_avx_dct2_butterfly36d(const std::array<AvxStoreD, 14>& twiddles, double cos_pi_6) {
    const Kernel36<double> k(twiddles, cos_pi_6);
    return std::make_shared<const AvxDct2Butterfly36D>(k, k);
}

ExecutorHandle<double> make_avx_dct2_butterfly216d(const std::array<AvxStoreD, 63>& twiddles,
                                                   ExecutorHandle<double> dct36) {
    return std::make_shared<const AvxDct2Butterfly216D>(twiddles, std::move(dct36));
}

}  // namespace kelto
