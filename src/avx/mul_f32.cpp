// 32-bit spectrum multiplier with AVX2 and FMA: each two-term expression is
// one fused multiply-add over the separately rounded second product; eight
// values per step, the rest one at a time with the same operations.
#include "avx/mul_f32.h"

#include <immintrin.h>

#include <algorithm>
#include <cstddef>
#include <string>

#include "avx/target.h"
#include "panic.h"

namespace kelto {
namespace {

// Lane operations: 256-bit (eight values) and the low lane of 128-bit (one).
KELTO_AVX2 inline __m256 mul(__m256 a, __m256 b) { return _mm256_mul_ps(a, b); }
// The 128-bit forms compute only lane 0. The upper lanes are never read, because `value` takes
// lane 0 alone.
KELTO_AVX2 inline __m128 mul(__m128 a, __m128 b) { return _mm_mul_ss(a, b); }
KELTO_AVX2 inline __m256 fmadd(__m256 a, __m256 b, __m256 c) { return _mm256_fmadd_ps(a, b, c); }
KELTO_AVX2 inline __m128 fmadd(__m128 a, __m128 b, __m128 c) { return _mm_fmadd_ss(a, b, c); }
// Flipping the sign bit negates exactly, so +0 becomes -0 and the tail and eight-wide paths agree
// on signed zeros.
KELTO_AVX2 inline __m256 neg(__m256 a) { return _mm256_xor_ps(a, _mm256_set1_ps(-0.0f)); }
KELTO_AVX2 inline __m128 neg(__m128 a) { return _mm_xor_ps(a, _mm_set1_ps(-0.0f)); }
// The argument only selects the overload that matches the lane width, and its value is ignored.
KELTO_AVX2 inline __m256 half_of(__m256) { return _mm256_set1_ps(0.5f); }
KELTO_AVX2 inline __m128 half_of(__m128) { return _mm_set_ss(0.5f); }

// The formulas, written once over the lane type.
// Re(t * f)
template <class V>
KELTO_AVX2 inline V real_of_product(V fre, V fim, V tre, V tim) {
    // fim*tim is rounded on its own and negated exactly, then fused with fre*tre. Both paths
    // therefore round twice, in the same order.
    return fmadd(fre, tre, neg(mul(fim, tim)));
}
// Re(u * conj f)
template <class V>
KELTO_AVX2 inline V real_of_conj_product(V fre, V fim, V ure, V uim) {
    // Computes fre*ure + fim*uim. Only the second product is rounded before the fused add.
    return fmadd(fre, ure, mul(fim, uim));
}
// 1/2 (x + i y) t
template <class V>
KELTO_AVX2 inline V half_product_re(V x, V y, V tre, V tim) {
    // Computes 0.5 * (x*tre - y*tim). The halving is a separate multiply after the fused step.
    return mul(half_of(x), fmadd(x, tre, neg(mul(y, tim))));
}
template <class V>
KELTO_AVX2 inline V half_product_im(V x, V y, V tre, V tim) {
    // The imaginary part, 0.5 * (x*tim + y*tre), with y*tre rounded first.
    return mul(half_of(x), fmadd(x, tim, mul(y, tre)));
}

// Eight complex values split apart: lane j of `re` and `im` holds element j's real and imaginary
// parts.
struct Split8 {
    __m256 re;
    __m256 im;
};

// Eight interleaved complex values into real and imaginary lanes.
KELTO_AVX2 inline Split8 load_split(const Complex<float>* p) {
    // Reads the complex array as float pairs, real part first. Sixteen floats are read, so eight
    // elements must be readable from p.
    const float* f = reinterpret_cast<const float*>(p);
    const __m256 a = _mm256_loadu_ps(f);
    const __m256 b = _mm256_loadu_ps(f + 8);
    // The shuffle works within each 128-bit half, so `re` holds the 64-bit pairs of elements
    // (0,1), (4,5), (2,3), (6,7) in that order.
    const __m256 re = _mm256_shuffle_ps(a, b, _MM_SHUFFLE(2, 0, 2, 0));
    const __m256 im = _mm256_shuffle_ps(a, b, _MM_SHUFFLE(3, 1, 3, 1));
    // Permuting the 64-bit pairs in the order 0, 2, 1, 3 restores the sequence (0,1), (2,3),
    // (4,5), (6,7).
    return {_mm256_castpd_ps(_mm256_permute4x64_pd(_mm256_castps_pd(re), _MM_SHUFFLE(3, 1, 2, 0))),
            _mm256_castpd_ps(_mm256_permute4x64_pd(_mm256_castps_pd(im), _MM_SHUFFLE(3, 1, 2, 0)))};
}

KELTO_AVX2 inline void store_joined(Complex<float>* p, __m256 re, __m256 im) {
    float* f = reinterpret_cast<float*>(p);
    // Per 128-bit half, `lo` becomes re0 im0 re1 im1 | re4 im4 re5 im5 and `hi` becomes re2 im2
    // re3 im3 | re6 im6 re7 im7.
    const __m256 lo = _mm256_unpacklo_ps(re, im);
    const __m256 hi = _mm256_unpackhi_ps(re, im);
    // 0x20 joins the low halves of lo and hi (elements 0..3). The 0x31 below joins the high halves
    // (elements 4..7).
    _mm256_storeu_ps(f, _mm256_permute2f128_ps(lo, hi, 0x20));
    _mm256_storeu_ps(f + 8, _mm256_permute2f128_ps(lo, hi, 0x31));
}

KELTO_AVX2 inline __m256 reverse8(__m256 v) {
    return _mm256_permutevar8x32_ps(v, _mm256_setr_epi32(7, 6, 5, 4, 3, 2, 1, 0));
}

KELTO_AVX2 inline Split8 reverse_split(Split8 s) { return {reverse8(s.re), reverse8(s.im)}; }

// Lane 0 holds v and the other lanes are zero.
KELTO_AVX2 inline __m128 one(float v) { return _mm_set_ss(v); }
KELTO_AVX2 inline float value(__m128 v) { return _mm_cvtss_f32(v); }

// Pairs k in [1, end) of the DCT-II post-processing; output n - k from the
// mirrored twiddle.
KELTO_AVX2 void dct2_pairs(const Complex<float>* f, const Complex<float>* t, float* out, std::size_t n,
                           std::size_t end) {
    // Index 0 has no pair, so the caller writes it.
    std::size_t k = 1;
    for (; k + 8 <= end; k += 8) {
        const Split8 fs = load_split(f + k);
        const Split8 ts = load_split(t + k);
        // Lane j holds twiddle n - k - j.
        const Split8 us = reverse_split(load_split(t + (n - k - 7)));
        _mm256_storeu_ps(out + k, real_of_product(fs.re, fs.im, ts.re, ts.im));
        // Reversing the result puts lane j at out[n - k - j]. For example, n = 20 and k = 1 writes
        // out[19] from lane 0 down to out[12] from lane 7.
        _mm256_storeu_ps(out + (n - k - 7), reverse8(real_of_conj_product(fs.re, fs.im, us.re, us.im)));
    }
    // The leftover pairs run one at a time with the same operations in lane 0.
    for (; k < end; ++k) {
        const __m128 fre = one(f[k].re), fim = one(f[k].im);
        out[k] = value(real_of_product(fre, fim, one(t[k].re), one(t[k].im)));
        out[n - k] = value(real_of_conj_product(fre, fim, one(t[n - k].re), one(t[n - k].im)));
    }
}

// Writes Re(a[k] * b[k]) to out[n - 1 - k] for k < count, filling out from its end backwards. The
// caller keeps count <= n.
KELTO_AVX2 void dst2_products(const Complex<float>* a, const Complex<float>* b, float* out, std::size_t n,
                              std::size_t count) {
    std::size_t k = 0;
    for (; k + 8 <= count; k += 8) {
        const Split8 as = load_split(a + k);
        const Split8 bs = load_split(b + k);
        // Lane j goes to n - 1 - k - j.
        _mm256_storeu_ps(out + (n - k - 8), reverse8(real_of_product(as.re, as.im, bs.re, bs.im)));
    }
    for (; k < count; ++k)
        out[n - 1 - k] = value(real_of_product(one(a[k].re), one(a[k].im), one(b[k].re), one(b[k].im)));
}

// c[k] = 1/2 (x[k] + i x[n - k]) t[k] for k in [1, n).
KELTO_AVX2 void dct3_products(const float* x, const Complex<float>* t, Complex<float>* out, std::size_t n) {
    std::size_t k = 1;
    for (; k + 8 <= n; k += 8) {
        const __m256 xs = _mm256_loadu_ps(x + k);
        // Reversing x[n-k-7 .. n-k] puts x[n - k - j] in lane j. With k + 8 <= n, the lowest index
        // read is 1.
        const __m256 ys = reverse8(_mm256_loadu_ps(x + (n - k - 7)));
        const Split8 ts = load_split(t + k);
        store_joined(out + k, half_product_re(xs, ys, ts.re, ts.im), half_product_im(xs, ys, ts.re, ts.im));
    }
    for (; k < n; ++k) {
        const __m128 xs = one(x[k]), ys = one(x[n - k]), tre = one(t[k].re), tim = one(t[k].im);
        out[k] = {value(half_product_re(xs, ys, tre, tim)), value(half_product_im(xs, ys, tre, tim))};
    }
}

// c[k] = 1/2 (x[n - 1 - k] + i x[k - 1]) t[k] for k in [1, last].
KELTO_AVX2 void dst3_products(const float* x, const Complex<float>* t, Complex<float>* out, std::size_t n,
                              std::size_t last) {
    std::size_t k = 1;
    // The condition keeps the group's last index, k + 7, within last. Since the caller keeps last
    // <= n - 1, the reversed load's start n - k - 8 never drops below 0.
    for (; k + 7 <= last; k += 8) {
        // Lane j holds x[n - 1 - k - j]; in ys below, lane j holds x[k - 1 + j].
        const __m256 xs = reverse8(_mm256_loadu_ps(x + (n - k - 8)));
        const __m256 ys = _mm256_loadu_ps(x + (k - 1));
        const Split8 ts = load_split(t + k);
        store_joined(out + k, half_product_re(xs, ys, ts.re, ts.im), half_product_im(xs, ys, ts.re, ts.im));
    }
    for (; k <= last; ++k) {
        const __m128 xs = one(x[n - 1 - k]), ys = one(x[k - 1]), tre = one(t[k].re), tim = one(t[k].im);
        out[k] = {value(half_product_re(xs, ys, tre, tim)), value(half_product_im(xs, ys, tre, tim))};
    }
}

class AvxSpectrumMultiplierF final : public SpectrumMultiplier<float> {
public:
    void dct2_postprocess(std::span<const Complex<float>> spectrum, std::span<const Complex<float>> twiddles,
                          std::span<float> output) const override {
        const std::size_t n = output.size();
        const std::size_t end = check_dct2_postprocess(spectrum.size(), twiddles.size(), n);
        // Index 0 has no partner, so it gets a single plain product of the real parts.
        output[0] = twiddles[0].re * spectrum[0].re;
        // For even n, index n/2 mirrors itself, so it also gets a single product instead of a
        // pair.
        if (n % 2 == 0) output[n / 2] = twiddles[n / 2].re * spectrum[n / 2].re;
        dct2_pairs(spectrum.data(), twiddles.data(), output.data(), n, end);
    }

    void dst2_postprocess(std::span<const Complex<float>> a, std::span<const Complex<float>> b,
                          std::span<float> output) const override {
        // Example: an output of 5 with count 3 writes out[4], out[3] and out[2], leaving the rest
        // of output untouched.
        const std::size_t count = std::min({a.size(), b.size(), output.size()});
        if (count == 0) return;
        dst2_products(a.data(), b.data(), output.data(), output.size(), count);
    }

    void dct3_preprocess(std::span<const float> input, std::span<const Complex<float>> twiddles,
                         std::span<Complex<float>> output) const override {
        if (input.empty()) panic("dct3_preprocess: index 0 out of range for an empty input");
        if (output.empty()) panic("dct3_preprocess: index 0 out of range for an empty output");
        if (twiddles.empty()) panic("dct3_preprocess: index 0 out of range for an empty twiddle table");
        const std::size_t n = input.size();
        if (twiddles.size() < n || output.size() < n)
            panic("dct3_preprocess: twiddles (" + std::to_string(twiddles.size()) + ") and output (" +
                  std::to_string(output.size()) + ") must hold at least " + std::to_string(n) + " values");
        // Index 0 has no mirror x[n], so it takes half the input with a zero imaginary part. For n
        // = 1, nothing else is written.
        output[0] = {input[0] * 0.5f, 0.0f};
        dct3_products(input.data(), twiddles.data(), output.data(), n);
    }

    void dst3_preprocess(std::span<const float> input, std::span<const Complex<float>> twiddles,
                         std::span<Complex<float>> output) const override {
        if (input.empty()) panic("dst3_preprocess: index 0 out of range for an empty input");
        if (output.empty()) panic("dst3_preprocess: index 0 out of range for an empty output");
        const std::size_t n = input.size();
        output[0] = {input[n - 1] * 0.5f, 0.0f};
        // Clamps the range to what every span holds. For example, n = 5 with three twiddles and an
        // output of 10 gives last = 2, so only k = 1 and 2 run. An empty twiddle table gives last
        // = 0.
        const std::size_t last =
            std::min({n - 1, twiddles.empty() ? 0 : twiddles.size() - 1, output.size() - 1});
        // Nothing past element 0 remains, so dst3_products is never given an empty range.
        if (last == 0) return;
        dst3_products(input.data(), twiddles.data(), output.data(), n, last);
    }
};

}  // namespace

// Each call returns a new shared handle to a multiplier that holds no state.
SpectrumMultiplierHandle<float> make_avx_spectrum_multiplier_f32() {
    return std::make_shared<AvxSpectrumMultiplierF>();
}

}  // namespace kelto
