// AVX2/FMA DCT-II butterfly 49 (radix 7, 7-point transforms written out), f32.
#include <memory>

#include "avx/type2/bf49.h"
#include "avx/type2/long_butterflies.h"

namespace kelto {
namespace {

// Adds only the inherited constructors to its base, giving the 49-point f32 butterfly a type of
// its own inside this unit.
class AvxDct2Butterfly49F final
    : public AvxGroupedBlockButterfly<float, 49, Kernel49<float>, Kernel49<float>, false> {
    using AvxGroupedBlockButterfly::AvxGroupedBlockButterfly;
};

}  // namespace

ExecutorHandle<float> make_avx_dct2_butterfly49f(const std::array<AvxStoreF, 6>& tan_twiddles,
                                                  const std::array<AvxStoreF, 6>& cos_twiddles) {
    // The f32 tables hold six stores each, against twelve in f64; the one kernel built from them
    // serves as both kernel arguments.
    const Kernel49<float> k{twiddles49<float>(tan_twiddles, cos_twiddles)};
    return std::make_shared<const AvxDct2Butterfly49F>(k, k);
}

}  // namespace kelto
