// AVX2/FMA DCT-III mixed radix 3: length n = 3 m over one inner DCT-III of m
// (the frame in mixed_radix_frame.h), with the constants cos(j pi/3) and
// sin(j pi/3) as literals of each precision.
#include <cstdint>
#include <memory>
#include <utility>

#include "avx/type3/butterflies.h"
#include "avx/type3/mixed_radix_frame.h"

namespace kelto {
namespace {

struct Radix3 {
    static constexpr std::size_t P = 3;
    static constexpr const char* kMismatch = "DCT-III Mixed-Radix-3 length DCTs must be one third of DCT-III";
    static constexpr double kCosD[] = {1.0, 0.5};
    static constexpr double kSinD[] = {0.0, 0.8660254037844386};
    static constexpr float kCosF[] = {1.0f, 0.5f};
    static constexpr float kSinF[] = {0.0f, 0.8660254f};
};

class AvxDct3MixedRadix3D final : public AvxDct3MixedRadix<double, Radix3> {
    using AvxDct3MixedRadix::AvxDct3MixedRadix;
};
class AvxDct3MixedRadix3F final : public AvxDct3MixedRadix<float, Radix3> {
    using AvxDct3MixedRadix::AvxDct3MixedRadix;
};

}  // namespace

DctResult<ExecutorHandle<double>> make_avx_dct3_mixed_radix3d(std::uint64_t n,
                                                              ExecutorHandle<double> inner) {
    return AvxDct3MixedRadix3D::create<AvxDct3MixedRadix3D>(n, std::move(inner));
}
DctResult<ExecutorHandle<float>> make_avx_dct3_mixed_radix3f(std::uint64_t n,
                                                             ExecutorHandle<float> inner) {
    return AvxDct3MixedRadix3F::create<AvxDct3MixedRadix3F>(n, std::move(inner));
}

}  // namespace kelto
