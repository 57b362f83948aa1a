// AVX2/FMA split-radix DCT-II butterflies 32, 64, 128, 256 and 512, f64.
#include <memory>

#include "avx/type2/bf_split_radix2.h"
#include "avx/type2/long_butterflies.h"

namespace kelto {
namespace {

// GroupKernel32 runs groups of blocks one per lane and Kernel32 runs single blocks; the factory
// builds both from the same Kernel32 state.
class AvxDct2Butterfly32D final
    : public AvxGroupedBlockButterfly<double, 32, GroupKernel32<double>, Kernel32<double>, false> {
    using AvxGroupedBlockButterfly::AvxGroupedBlockButterfly;
};
class AvxDct2Butterfly64D final
    : public AvxGroupedBlockButterfly<double, 64, GroupKernel64<double>, Kernel64<double>, false> {
    using AvxGroupedBlockButterfly::AvxGroupedBlockButterfly;
};
// 128, 256 and 512 each do one split step with their own rotation table. They then hand the half
// to the N/2 executor and both quarters, in one span of N/2 values, to the N/4 executor.
class AvxDct2Butterfly128D final : public SplitRadixComposite<double, 128> {
    using SplitRadixComposite::SplitRadixComposite;
};
class AvxDct2Butterfly256D final : public SplitRadixComposite<double, 256> {
    using SplitRadixComposite::SplitRadixComposite;
};
class AvxDct2Butterfly512D final : public SplitRadixComposite<double, 512> {
    using SplitRadixComposite::SplitRadixComposite;
};

}  // namespace

// For 32 the step has q = 8 rotations, so split is 4 vectors of four doubles, 16 values: the 8
// cosines and the 8 sines. half is the length-16 set, and quarter is the length-8 set shared by c
// and t.
ExecutorHandle<double> make_avx_dct2_butterfly32d(const std::array<double, 16>& half,
                                                  const std::array<AvxStoreD, 4>& split,
                                                  const std::array<double, 6>& quarter) {
    // The inner braces build the Split32 member in field order half, split, quarter.
    const Kernel32<double> k{{half, split, quarter}};
    return std::make_shared<const AvxDct2Butterfly32D>(GroupKernel32<double>(k), k);
}

ExecutorHandle<double> make_avx_dct2_butterfly64d(const std::array<AvxStoreD, 8>& split,
                                                  const std::array<double, 16>& quarter,
                                                  const std::array<double, 16>& half_half,
                                                  const std::array<AvxStoreD, 4>& half_split,
                                                  const std::array<double, 6>& half_quarter) {
    // The 64 puts its own rotations and length-16 set first, then a whole Split32 for its 32-point
    // half.
    const Kernel64<double> k{split, quarter, {half_half, half_split, half_quarter}};
    return std::make_shared<const AvxDct2Butterfly64D>(GroupKernel64<double>(k), k);
}

// kRegs = N/(2·4) for doubles: 16 vectors here, 32 for the 256 and 64 for the 512, one cos vector
// and one sin vector per four rotations.
ExecutorHandle<double> make_avx_dct2_butterfly128d(const std::array<AvxStoreD, 16>& split,
                                                   ExecutorHandle<double> half, ExecutorHandle<double> quarter) {
    return std::make_shared<const AvxDct2Butterfly128D>(split, std::move(half), std::move(quarter));
}

ExecutorHandle<double> make_avx_dct2_butterfly256d(const std::array<AvxStoreD, 32>& split,
                                                   ExecutorHandle<double> half, ExecutorHandle<double> quarter) {
    return std::make_shared<const AvxDct2Butterfly256D>(split, std::move(half), std::move(quarter));
}

ExecutorHandle<double> make_avx_dct2_butterfly512d(const std::array<AvxStoreD, 64>& split,
                                                   ExecutorHandle<double> half, ExecutorHandle<double> quarter) {
    return std::make_shared<const AvxDct2Butterfly512D>(split, std::move(half), std::move(quarter));
}

}  // namespace kelto
