// AVX2/FMA DCT-II of N = 13 n, 32-bit samples: one radix-13 step over an inner
// DCT-II of n (frame in mixed_radix_frame.h, recombination in mixed_radix_steps.h).
#include <utility>

#include "avx/type2/mixed_radix.h"
#include "avx/type2/mixed_radix_frame.h"
#include "avx/type2/mixed_radix_steps.h"

namespace kelto {
namespace {

class AvxDct2MixedRadix13F final : public AvxDct2OddRadix<float, FamilyStep<float, Radix13<float>>> {
    using AvxDct2OddRadix::AvxDct2OddRadix;
};

}  // namespace

PlanResult<float> make_avx_dct2_mixed_radix13(std::uint64_t n, ExecutorHandle<float> inner) {
    return mr_build<AvxDct2MixedRadix13F>(n, std::move(inner));
}

}  // namespace kelto
