// AVX2/FMA DCT-III mixed radix 5: length n = 5 m over one inner DCT-III of m
// (the frame in mixed_radix_frame.h), with the constants cos(j pi/5) and
// sin(j pi/5) as literals of each precision.
#include <cstdint>
#include <memory>
#include <utility>

#include "avx/type3/butterflies.h"
#include "avx/type3/mixed_radix_frame.h"

namespace kelto {
namespace {

struct Radix5 {
    static constexpr std::size_t P = 5;
    static constexpr const char* kMismatch = "DCT-III Mixed-Radix-5 length DCTs must be one fifth of DCT-III";
    static constexpr double kCosD[] = {1.0, 0.8090169943749475, 0.30901699437494745};
    static constexpr double kSinD[] = {0.0, 0.5877852522924731, 0.9510565162951535};
    static constexpr float kCosF[] = {1.0f, 0.809017f, 0.309017f};
    static constexpr float kSinF[] = {0.0f, 0.58778524f, 0.95105654f};
};

class AvxDct3MixedRadix5D final : public AvxDct3MixedRadix<double, Radix5> {
    using AvxDct3MixedRadix::AvxDct3MixedRadix;
};
class AvxDct3MixedRadix5F final : public AvxDct3MixedRadix<float, Radix5> {
    using AvxDct3MixedRadix::AvxDct3MixedRadix;
};

}  // namespace

DctResult<ExecutorHandle<double>> make_avx_dct3_mixed_radix5d(std::uint64_t n,
                                                              ExecutorHandle<double> inner) {
    return AvxDct3MixedRadix5D::create<AvxDct3MixedRadix5D>(n, std::move(inner));
}
DctResult<ExecutorHandle<float>> make_avx_dct3_mixed_radix5f(std::uint64_t n,
                                                             ExecutorHandle<float> inner) {
    return AvxDct3MixedRadix5F::create<AvxDct3MixedRadix5F>(n, std::move(inner));
}

}  // namespace kelto
