// AVX2/FMA split-radix DCT-II butterflies 32, 64, 128, 256 and 512, f32.
#include <memory>

#include "avx/type2/bf_split_radix2.h"
#include "avx/type2/long_butterflies.h"

namespace kelto {
namespace {

// Groups put block g in lane g of the eight float lanes through GroupKernel32, while Kernel32
// takes single blocks; both come from one Kernel32 state.
class AvxDct2Butterfly32F final
    : public AvxGroupedBlockButterfly<float, 32, GroupKernel32<float>, Kernel32<float>, false> {
    using AvxGroupedBlockButterfly::AvxGroupedBlockButterfly;
};
class AvxDct2Butterfly64F final
    : public AvxGroupedBlockButterfly<float, 64, GroupKernel64<float>, Kernel64<float>, false> {
    using AvxGroupedBlockButterfly::AvxGroupedBlockButterfly;
};
class AvxDct2Butterfly128F final : public SplitRadixComposite<float, 128> {
    using SplitRadixComposite::SplitRadixComposite;
};
class AvxDct2Butterfly256F final : public SplitRadixComposite<float, 256> {
    using SplitRadixComposite::SplitRadixComposite;
};
class AvxDct2Butterfly512F final : public SplitRadixComposite<float, 512> {
    using SplitRadixComposite::SplitRadixComposite;
};

}  // namespace

// With eight float lanes the 32's 8 cosines and 8 sines fill just 2 vectors, which is what
// unpack_rotations asserts: 2 · 8 = 2 · 8.
ExecutorHandle<float> make_avx_dct2_butterfly32f(const std::array<float, 16>& half,
                                                  const std::array<AvxStoreF, 2>& split,
                                                  const std::array<float, 6>& quarter) {
    const Kernel32<float> k{{half, split, quarter}};
    return std::make_shared<const AvxDct2Butterfly32F>(GroupKernel32<float>(k), k);
}

// The 64 needs 16 rotation pairs, 32 floats, hence 4 vectors; its half takes the same three tables
// the 32 factory takes.
ExecutorHandle<float> make_avx_dct2_butterfly64f(const std::array<AvxStoreF, 4>& split,
                                                  const std::array<float, 16>& quarter,
                                                  const std::array<float, 16>& half_half,
                                                  const std::array<AvxStoreF, 2>& half_split,
                                                  const std::array<float, 6>& half_quarter) {
    // Field order is split, quarter, half, with the half's Split32 built in place from the last
    // three arguments.
    const Kernel64<float> k{split, quarter, {half_half, half_split, half_quarter}};
    return std::make_shared<const AvxDct2Butterfly64F>(GroupKernel64<float>(k), k);
}

// kRegs = N/16 for floats gives 8, 16 and 32 vectors for 128, 256 and 512. half and quarter are
// the N/2 and N/4 executors the composite calls per block.
ExecutorHandle<float> make_avx_dct2_butterfly128f(const std::array<AvxStoreF, 8>& split,
                                                   ExecutorHandle<float> half, ExecutorHandle<float> quarter) {
    return std::make_shared<const AvxDct2Butterfly128F>(split, std::move(half), std::move(quarter));
}

ExecutorHandle<float> make_avx_dct2_butterfly256f(const std::array<AvxStoreF, 16>& split,
                                                   ExecutorHandle<float> half, ExecutorHandle<float> quarter) {
    return std::make_shared<const AvxDct2Butterfly256F>(split, std::move(half), std::move(quarter));
}

ExecutorHandle<float> make_avx_dct2_butterfly512f(const std::array<AvxStoreF, 32>& split,
                                                   ExecutorHandle<float> half, ExecutorHandle<float> quarter) {
    return std::make_shared<const AvxDct2Butterfly512F>(split, std::move(half), std::move(quarter));
}

}  // namespace kelto
