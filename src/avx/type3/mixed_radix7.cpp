// AVX2/FMA DCT-III mixed radix 7: length n = 7 m over one inner DCT-III of m
// (the frame in mixed_radix_frame.h), with the constants cos(j pi/7) and
// sin(j pi/7) as literals of each precision.
#include <cstdint>
#include <memory>
#include <utility>

#include "avx/type3/butterflies.h"
#include "avx/type3/mixed_radix_frame.h"

namespace kelto {
namespace {

struct Radix7 {
    static constexpr std::size_t P = 7;
    static constexpr const char* kMismatch = "DCT-III Mixed-Radix-7 length DCTs must be one seventh of DCT-III";
    static constexpr double kCosD[] = {1.0, 0.9009688679024191, 0.6234898018587335, 0.2225209339563144};
    static constexpr double kSinD[] = {0.0, 0.4338837391175581, 0.7818314824680298, 0.9749279121818236};
    static constexpr float kCosF[] = {1.0f, 0.90096885f, 0.6234898f, 0.22252093f};
    static constexpr float kSinF[] = {0.0f, 0.43388373f, 0.7818315f, 0.9749279f};
};

class AvxDct3MixedRadix7D final : public AvxDct3MixedRadix<double, Radix7> {
    using AvxDct3MixedRadix::AvxDct3MixedRadix;
};
class AvxDct3MixedRadix7F final : public AvxDct3MixedRadix<float, Radix7> {
    using AvxDct3MixedRadix::AvxDct3MixedRadix;
};

}  // namespace

DctResult<ExecutorHandle<double>> make_avx_dct3_mixed_radix7d(std::uint64_t n,
                                                              ExecutorHandle<double> inner) {
    return AvxDct3MixedRadix7D::create<AvxDct3MixedRadix7D>(n, std::move(inner));
}
DctResult<ExecutorHandle<float>> make_avx_dct3_mixed_radix7f(std::uint64_t n,
                                                             ExecutorHandle<float> inner) {
    return AvxDct3MixedRadix7F::create<AvxDct3MixedRadix7F>(n, std::move(inner));
}

}  // namespace kelto
