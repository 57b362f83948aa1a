// AVX2/FMA DCT-II of N = 5 n, 64-bit samples: one radix-5 step over an inner
// DCT-II of n (frame in mixed_radix_frame.h, recombination in mixed_radix_steps.h).
#include <utility>

#include "avx/type2/mixed_radix.h"
#include "avx/type2/mixed_radix_frame.h"
#include "avx/type2/mixed_radix_steps.h"

namespace kelto {
namespace {

class AvxDct2MixedRadix5D final : public AvxDct2OddRadix<double, FamilyStep<double, Radix5<double>>> {
    using AvxDct2OddRadix::AvxDct2OddRadix;
};

}  // namespace

PlanResult<double> make_avx_dct2_mixed_radix5(std::uint64_t n, ExecutorHandle<double> inner) {
    return mr_build<AvxDct2MixedRadix5D>(n, std::move(inner));
}

}  // namespace kelto
