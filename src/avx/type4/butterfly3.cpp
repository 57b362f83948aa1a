// AVX2/FMA DCT-IV of length 3 (the scheme is avx/type4/odd_scheme.h).
//
// A group of 4 (f64) or 8 (f32) consecutive blocks runs one block per lane,
// the kernel inlined. Its values are loaded one by one (a wider load over
// values a radix step has just stored one by one would wait for those stores
// to drain), and stored back as 3 whole registers, put together by one lane
// permutation per value and blends. A block that does not fill a group runs
// the same kernel in scalar code. Both paths run the same IEEE operations on
// every value.
#include <immintrin.h>

#include <cstddef>
#include <memory>

#include "avx/type2/butterfly_frame.h"
#include "avx/type4/factories.h"
#include "avx/type4/odd_scheme.h"

namespace kelto {
namespace {

// One value loaded alone. Merged with its neighbour into a wider load, it
// would wait for the narrower stores of a previous call on the same block
// to drain, which costs more than this whole transform.
template <class T>
KELTO_AVX2 inline T load_alone(const T* p) {
    T v = *p;
    __asm__("" : "+x"(v));
    return v;
}

// Value e of block g into lane g of x[e].
KELTO_AVX2 inline void deal3(const double* p, F64x4 (&x)[3]) {
    x[0] = _mm256_setr_pd(p[0], p[3], p[6], p[9]);
    x[1] = _mm256_setr_pd(p[1], p[4], p[7], p[10]);
    x[2] = _mm256_setr_pd(p[2], p[5], p[8], p[11]);
}

// Blocks a, b, c, d of 3 values are stored as r0 = a0 a1 a2 b0,
// r1 = b1 b2 c0 c1, r2 = c2 d0 d1 d2. Value e of every block is first
// permuted to the indices where its register holds value e (a0 d0 c0 b0,
// b1 a1 d1 c1, c2 b2 a2 d2), then each register blends the three.
KELTO_AVX2 inline void gather3(const F64x4 (&y)[3], double* p) {
    const __m256d v0 = _mm256_permute4x64_pd(y[0].v, 0b01'10'11'00);
    const __m256d v1 = _mm256_permute_pd(y[1].v, 0b0101);
    const __m256d v2 = _mm256_permute4x64_pd(y[2].v, 0b11'00'01'10);
    _mm256_storeu_pd(p, _mm256_blend_pd(_mm256_blend_pd(v0, v1, 0b0010), v2, 0b0100));
    _mm256_storeu_pd(p + 4, _mm256_blend_pd(_mm256_blend_pd(v1, v2, 0b0010), v0, 0b0100));
    _mm256_storeu_pd(p + 8, _mm256_blend_pd(_mm256_blend_pd(v2, v0, 0b0010), v1, 0b0100));
}

KELTO_AVX2 inline void deal3(const float* p, F32x8 (&x)[3]) {
    x[0] = _mm256_setr_ps(p[0], p[3], p[6], p[9], p[12], p[15], p[18], p[21]);
    x[1] = _mm256_setr_ps(p[1], p[4], p[7], p[10], p[13], p[16], p[19], p[22]);
    x[2] = _mm256_setr_ps(p[2], p[5], p[8], p[11], p[14], p[17], p[20], p[23]);
}

// The same for 8 blocks of f32: index i of register j holds value
// (8j + i) mod 3 of block (8j + i) / 3, so value e is first permuted so that
// index i holds lane g with 3g + e = i (mod 8), and register j blends, at
// index i, value (2j + i) mod 3.
KELTO_AVX2 inline void gather3(const F32x8 (&y)[3], float* p) {
    const __m256 v0 = _mm256_permutevar8x32_ps(y[0].v, _mm256_setr_epi32(0, 3, 6, 1, 4, 7, 2, 5));
    const __m256 v1 = _mm256_permutevar8x32_ps(y[1].v, _mm256_setr_epi32(5, 0, 3, 6, 1, 4, 7, 2));
    const __m256 v2 = _mm256_permutevar8x32_ps(y[2].v, _mm256_setr_epi32(2, 5, 0, 3, 6, 1, 4, 7));
    _mm256_storeu_ps(p, _mm256_blend_ps(_mm256_blend_ps(v0, v1, 0b1001'0010), v2, 0b0010'0100));
    _mm256_storeu_ps(p + 8, _mm256_blend_ps(_mm256_blend_ps(v0, v1, 0b0010'0100), v2, 0b0100'1001));
    _mm256_storeu_ps(p + 16, _mm256_blend_ps(_mm256_blend_ps(v0, v1, 0b0100'1001), v2, 0b1001'0010));
}

template <class T>
class AvxDct4Butterfly3 : public AvxButterflyOps<T, 3, AvxDct4Butterfly3<T>> {
public:
    // Flattened: the kernel is a few operations, not worth a call per group.
    [[gnu::flatten]] KELTO_AVX2 void run(const T* in, T* out, std::size_t blocks) const {
        using V = typename AvxLanes<T>::Vec;
        constexpr std::size_t L = AvxLanes<T>::kCount;
        const Dct4OddKernel<T, 3> kernel;
        for (std::size_t g = blocks / L; g != 0; --g, in += 3 * L, out += 3 * L) {
            V x[3];
            V y[3];
            deal3(in, x);
            kernel(x, y);
            gather3(y, out);
        }
        for (std::size_t r = blocks % L; r != 0; --r, in += 3, out += 3) {
            const T x[3] = {load_alone(in), load_alone(in + 1), load_alone(in + 2)};
            kernel(x, *reinterpret_cast<T(*)[3]>(out));
        }
    }
};

class AvxDct4Butterfly3D final : public AvxDct4Butterfly3<double> {};
class AvxDct4Butterfly3F final : public AvxDct4Butterfly3<float> {};

}  // namespace

ExecutorHandle<double> make_avx_dct4_butterfly3d() { return std::make_shared<const AvxDct4Butterfly3D>(); }
ExecutorHandle<float> make_avx_dct4_butterfly3f() { return std::make_shared<const AvxDct4Butterfly3F>(); }

}  // namespace kelto
