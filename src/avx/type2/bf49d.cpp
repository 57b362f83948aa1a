// AVX2/FMA DCT-II butterfly 49 (radix 7, 7-point transforms written out), f64.
#include <memory>

#include "avx/type2/bf49.h"
#include "avx/type2/long_butterflies.h"

namespace kelto {
namespace {

// Adds only the inherited constructors to its base; the final class gives the 49-point f64
// butterfly a type of its own inside this unit.
class AvxDct2Butterfly49D final
    : public AvxGroupedBlockButterfly<double, 49, Kernel49<double>, Kernel49<double>, false> {
    using AvxGroupedBlockButterfly::AvxGroupedBlockButterfly;
};

}  // namespace

ExecutorHandle<double> make_avx_dct2_butterfly49d(const std::array<AvxStoreD, 12>& tan_twiddles,
                                                  const std::array<AvxStoreD, 12>& cos_twiddles) {
    // One kernel is built from the two tables of twelve stores each and passed as both kernel
    // arguments of the base, in a shared const executor.
    const Kernel49<double> k{twiddles49<double>(tan_twiddles, cos_twiddles)};
    return std::make_shared<const AvxDct2Butterfly49D>(k, k);
}

}  // namespace kelto
