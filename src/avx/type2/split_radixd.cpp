// AVX2/FMA split-radix DCT-II and DST-II of 64-bit samples.
#include <memory>
#include <utility>

#include "avx/type2/decompositions.h"
#include "avx/type2/split_radix_kernel.h"

namespace kelto {
namespace {

// Adds nothing to SplitRadixDct<double> and inherits its constructors, so all behaviour comes from
// the base.
class AvxDct2SplitRadixD final : public SplitRadixDct<double> {
    using SplitRadixDct::SplitRadixDct;
};
class AvxDst2SplitRadixD final : public SplitRadixDst<double> {
    using SplitRadixDst::SplitRadixDst;
};

}  // namespace

PlanResult<double> make_avx_dct2_split_radix_d(std::uint64_t n, ExecutorHandle<double> half,
                                                   ExecutorHandle<double> quarter) {
    auto st = build_split_radix_state(n, std::move(half), std::move(quarter));
    // If the state cannot be built, its error is passed back unchanged and no executor is made.
    if (!st) return std::unexpected(st.error());
    // The executor is shared and const, built from the moved state.
    return std::make_shared<const AvxDct2SplitRadixD>(std::move(*st));
}

PlanResult<double> make_avx_dst2_split_radix_d(std::uint64_t n, ExecutorHandle<double> half,
                                                   ExecutorHandle<double> quarter) {
    auto st = build_split_radix_state(n, std::move(half), std::move(quarter));
    if (!st) return std::unexpected(st.error());
    // Unlike the DCT, the DST constructor also takes the length n next to the moved state.
    return std::make_shared<const AvxDst2SplitRadixD>(std::move(*st), n);
}

}  // namespace kelto
