// AVX2/FMA radix-6 DCT-II step of 32-bit samples.
#include <memory>
#include <utility>

#include "avx/type2/decompositions.h"
#include "avx/type2/mixed_radix6_kernel.h"

namespace kelto {
namespace {

class AvxDct2MixedRadix6F final : public Radix6Dct<float> {
    using Radix6Dct::Radix6Dct;
};

}  // namespace

PlanResult<float> make_avx_dct2_mixed_radix6_f(std::uint64_t n, ExecutorHandle<float> inner) {
    // Both tables are sized from N alone (m = N/6 indices, groups of eight lanes); the inner
    // length is checked only when a transform runs.
    auto table = build_radix6_tables<float>(n);
    // A failed table allocation returns its error before any executor exists, and inner is dropped
    // unused.
    if (!table) return std::unexpected(table.error());
    return std::make_shared<const AvxDct2MixedRadix6F>(std::move(*table), n, std::move(inner));
}

}  // namespace kelto
