// AVX2/FMA DCT-III mixed radix 9: length n = 9 m over one inner DCT-III of m
// (the frame in mixed_radix_frame.h), with the constants cos(j pi/9) and
// sin(j pi/9) as literals of each precision.
#include <cstdint>
#include <memory>
#include <utility>

#include "avx/type3/butterflies.h"
#include "avx/type3/mixed_radix_frame.h"

namespace kelto {
namespace {

struct Radix9 {
    static constexpr std::size_t P = 9;
    static constexpr const char* kMismatch = "DCT-III Mixed-Radix-9 length DCTs must be one ninth of DCT-III";
    static constexpr double kCosD[] = {1.0, 0.9396926207859084, 0.766044443118978, 0.5, 0.17364817766693036};
    static constexpr double kSinD[] = {0.0, 0.3420201433256687, 0.6427876096865394, 0.8660254037844386, 0.984807753012208};
    static constexpr float kCosF[] = {1.0f, 0.9396926f, 0.76604444f, 0.5f, 0.17364818f};
    static constexpr float kSinF[] = {0.0f, 0.34202015f, 0.64278764f, 0.8660254f, 0.9848077f};
};

class AvxDct3MixedRadix9D final : public AvxDct3MixedRadix<double, Radix9> {
    using AvxDct3MixedRadix::AvxDct3MixedRadix;
};
class AvxDct3MixedRadix9F final : public AvxDct3MixedRadix<float, Radix9> {
    using AvxDct3MixedRadix::AvxDct3MixedRadix;
};

}  // namespace

DctResult<ExecutorHandle<double>> make_avx_dct3_mixed_radix9d(std::uint64_t n,
                                                              ExecutorHandle<double> inner) {
    return AvxDct3MixedRadix9D::create<AvxDct3MixedRadix9D>(n, std::move(inner));
}
DctResult<ExecutorHandle<float>> make_avx_dct3_mixed_radix9f(std::uint64_t n,
                                                             ExecutorHandle<float> inner) {
    return AvxDct3MixedRadix9F::create<AvxDct3MixedRadix9F>(n, std::move(inner));
}

}  // namespace kelto
