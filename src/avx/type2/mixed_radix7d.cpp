// AVX2/FMA DCT-II of N = 7 n, 64-bit samples: one radix-7 step over an inner
// DCT-II of n (frame in mixed_radix_frame.h, recombination in mixed_radix_steps.h).
#include <utility>

#include "avx/type2/mixed_radix.h"
#include "avx/type2/mixed_radix_frame.h"
#include "avx/type2/mixed_radix_steps.h"

namespace kelto {
namespace {

class AvxDct2MixedRadix7D final : public AvxDct2OddRadix<double, FamilyStep<double, Radix7<double>>> {
    using AvxDct2OddRadix::AvxDct2OddRadix;
};

}  // namespace

PlanResult<double> make_avx_dct2_mixed_radix7(std::uint64_t n, ExecutorHandle<double> inner) {
    return mr_build<AvxDct2MixedRadix7D>(n, std::move(inner));
}

}  // namespace kelto
