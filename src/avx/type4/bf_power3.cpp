// AVX2/FMA DCT-IV of length 27 (f32 only): one radix-3 step over three
// length-9 transforms written inline, one block at a time. The split gives
// mu_k = x[3k+1], sigma_k = x[3k] + x[3k+2] and delta_k = +-(x[3k] - x[3k+2])
// (minus for odd k); each runs through the length-9 scheme; columns 0 .. 7 of
// the radix-3 combination run in one register, column 8 alone.
#include <array>
#include <memory>

#include "avx/type2/butterfly_frame.h"
#include "avx/type4/dct4_lanes.h"
#include "avx/type4/factories.h"
#include "avx/type4/odd_scheme.h"

namespace kelto {
namespace {

struct Kernel27 {
    // cos, sin of pi (2c + 1) / 54 for c = 0 .. 7, then for c = 8 in lane 0.
    std::array<AvxStoreF, 4> tw;

    // Reads the whole block before writing any output, so y may equal x.
    KELTO_AVX2 void operator()(const float* x, float* y) const {
        float mu_in[9];
        float sigma_in[9];
        float delta_in[9];
        for (int k = 0; k < 9; ++k) {
            mu_in[k] = x[3 * k + 1];
            sigma_in[k] = x[3 * k] + x[3 * k + 2];
            delta_in[k] = (k & 1) == 0 ? x[3 * k] - x[3 * k + 2] : x[3 * k + 2] - x[3 * k];
        }
        const Dct4OddKernel<float, 9> nine;
        float mu[9];
        float sigma[9];
        float delta[9];
        nine(mu_in, mu);
        nine(sigma_in, sigma);
        nine(delta_in, delta);

        const float half = 0.5f;
        const float root = Dct4Sines<3>::kF[2];  // sqrt(3)/2

        // Columns 0 .. 7: delta_{8-c} is delta[1 .. 8] reversed.
        {
            const F32x8 m = loadu(mu);
            const F32x8 s = loadu(sigma);
            const F32x8 d = reversed(loadu(delta + 1));
            const F32x8 c = load_entry(tw[0]);
            const F32x8 sn = load_entry(tw[1]);
            const F32x8 e = fmadd(s, c, d * sn);
            const F32x8 f = fmadd(s, sn, -(d * c));
            const F32x8 g = F32x8(root) * f;
            const F32x8 h = F32x8(half) * e - m;
            storeu(y, m + e);
            storeu(y + 10, reversed(h - g));  // y[17 - c]
            storeu(y + 18, g + h);
        }
        // Column 8.
        {
            const float c = _mm256_cvtss_f32(load_entry(tw[2]).v);
            const float sn = _mm256_cvtss_f32(load_entry(tw[3]).v);
            const float e = fmadd(sigma[8], c, delta[0] * sn);
            const float f = fmadd(sigma[8], sn, -(delta[0] * c));
            const float g = root * f;
            const float h = half * e - mu[8];
            y[8] = mu[8] + e;
            y[9] = h - g;
            y[26] = g + h;
        }
    }
};

class AvxDct4Butterfly27F final : public AvxBlockButterfly<float, 27, Kernel27, false> {
    using AvxBlockButterfly::AvxBlockButterfly;
};

}  // namespace

ExecutorHandle<float> make_avx_dct4_butterfly27f(const std::array<AvxStoreF, 4>& twiddles) {
    return std::make_shared<const AvxDct4Butterfly27F>(Kernel27{twiddles});
}

}  // namespace kelto
