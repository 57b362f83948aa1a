// AVX2/FMA DCT-IV of length 27 (f32 only): one radix-3 step over three
// length-9 transforms written inline. The split gives mu_k = x[3k+1],
// sigma_k = x[3k] + x[3k+2] and delta_k = +-(x[3k] - x[3k+2]) (minus for odd
// k); each runs through the length-9 scheme, then the radix-3 combination of
// each column c = 0 .. 8 with cos, sin of pi (2c + 1) / 54.
//
// Groups of 8 blocks run one block per lane (`Group27`); a block that does
// not fill a group runs alone (`Kernel27`), columns 0 .. 7 of its
// combination in one register and column 8 alone. Both run the same IEEE
// operations on every value.
#include <array>
#include <cstddef>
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

struct Group27 {
    // cos, sin of pi (2c + 1) / 54, c = 0 .. 8, each broadcast to the lanes.
    float cos[9];
    float sin[9];

    explicit Group27(const std::array<AvxStoreF, 4>& tw) {
        const auto lane = [&](std::size_t i, std::size_t l) { return reinterpret_cast<const float*>(&tw[i])[l]; };
        for (std::size_t c = 0; c < 8; ++c) {
            cos[c] = lane(0, c);
            sin[c] = lane(1, c);
        }
        cos[8] = lane(2, 0);
        sin[8] = lane(3, 0);
    }

    KELTO_AVX2 void operator()(const F32x8 (&x)[27], F32x8 (&y)[27]) const {
        F32x8 mu_in[9];
        F32x8 sigma_in[9];
        F32x8 delta_in[9];
#pragma GCC unroll 9
        for (int k = 0; k < 9; ++k) {
            mu_in[k] = x[3 * k + 1];
            sigma_in[k] = x[3 * k] + x[3 * k + 2];
            delta_in[k] = (k & 1) == 0 ? x[3 * k] - x[3 * k + 2] : x[3 * k + 2] - x[3 * k];
        }
        const Dct4OddKernel<float, 9> nine;
        F32x8 mu[9];
        F32x8 sigma[9];
        F32x8 delta[9];
        nine(mu_in, mu);
        nine(sigma_in, sigma);
        nine(delta_in, delta);

        const F32x8 half(0.5f);
        const F32x8 root(Dct4Sines<3>::kF[2]);  // sqrt(3)/2
#pragma GCC unroll 9
        for (int c = 0; c < 9; ++c) {
            const F32x8 cs(cos[c]);
            const F32x8 sn(sin[c]);
            const F32x8 d = delta[8 - c];
            const F32x8 e = fmadd(sigma[c], cs, d * sn);
            const F32x8 f = fmadd(sigma[c], sn, -(d * cs));
            const F32x8 g = root * f;
            const F32x8 h = half * e - mu[c];
            y[c] = mu[c] + e;
            y[17 - c] = h - g;
            y[18 + c] = g + h;
        }
    }
};

class AvxDct4Butterfly27F final : public AvxGroupedBlockButterfly<float, 27, Group27, Kernel27, false> {
    using AvxGroupedBlockButterfly::AvxGroupedBlockButterfly;
};

}  // namespace

ExecutorHandle<float> make_avx_dct4_butterfly27f(const std::array<AvxStoreF, 4>& twiddles) {
    return std::make_shared<const AvxDct4Butterfly27F>(Group27(twiddles), Kernel27{twiddles});
}

}  // namespace kelto
