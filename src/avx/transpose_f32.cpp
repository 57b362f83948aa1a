// AVX2 transpose of 32-bit samples: bands of eight source rows, moved through
// registers in 8x8 blocks; masked loads and stores handle the column and row
// remainders without touching anything outside the w*h region.
#include <immintrin.h>

#include <cstddef>
#include <memory>

#include "avx/target.h"
#include "transpose.h"

namespace kelto {

namespace {

// Lanes below `count` (0..8) selected.
KELTO_AVX2 inline __m256i lane_mask(std::size_t count) {
    // Example: count = 3 sets lanes 0..2 to all ones and lanes 3..7 to zero. count = 0 gives an
    // empty mask and count = 8 a full one.
    const __m256i lanes = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
    return _mm256_cmpgt_epi32(_mm256_set1_epi32(static_cast<int>(count)), lanes);
}

// Interleaves 64-bit pairs (two floats each) within each 128-bit half.
KELTO_AVX2 inline __m256 lo64(__m256 a, __m256 b) {
    return _mm256_castpd_ps(_mm256_unpacklo_pd(_mm256_castps_pd(a), _mm256_castps_pd(b)));
}
KELTO_AVX2 inline __m256 hi64(__m256 a, __m256 b) {
    return _mm256_castpd_ps(_mm256_unpackhi_pd(_mm256_castps_pd(a), _mm256_castps_pd(b)));
}

// In-register transpose of eight rows: interleave 32-bit pairs of row pairs,
// then 64-bit pairs, then exchange 128-bit halves.
KELTO_AVX2 inline void transpose8x8(__m256 (&r)[8]) {
    // After this step, t0 holds r0[0] r1[0] r0[1] r1[1] in its low half and r0[4] r1[4] r0[5]
    // r1[5] in its high half.
    const __m256 t0 = _mm256_unpacklo_ps(r[0], r[1]);
    const __m256 t1 = _mm256_unpackhi_ps(r[0], r[1]);
    const __m256 t2 = _mm256_unpacklo_ps(r[2], r[3]);
    const __m256 t3 = _mm256_unpackhi_ps(r[2], r[3]);
    const __m256 t4 = _mm256_unpacklo_ps(r[4], r[5]);
    const __m256 t5 = _mm256_unpackhi_ps(r[4], r[5]);
    const __m256 t6 = _mm256_unpacklo_ps(r[6], r[7]);
    const __m256 t7 = _mm256_unpackhi_ps(r[6], r[7]);

    // u0 now holds element 0 of rows 0..3 in its low half and element 4 of rows 0..3 in its high
    // half.
    const __m256 u0 = lo64(t0, t2);
    const __m256 u1 = hi64(t0, t2);
    const __m256 u2 = lo64(t1, t3);
    const __m256 u3 = hi64(t1, t3);
    const __m256 u4 = lo64(t4, t6);
    const __m256 u5 = hi64(t4, t6);
    const __m256 u6 = lo64(t5, t7);
    const __m256 u7 = hi64(t5, t7);

    // 0x20 joins the low halves, giving r[k] = column k of rows 0..7 for k < 4. 0x31 joins the
    // high halves for columns 4..7.
    r[0] = _mm256_permute2f128_ps(u0, u4, 0x20);
    r[1] = _mm256_permute2f128_ps(u1, u5, 0x20);
    r[2] = _mm256_permute2f128_ps(u2, u6, 0x20);
    r[3] = _mm256_permute2f128_ps(u3, u7, 0x20);
    r[4] = _mm256_permute2f128_ps(u0, u4, 0x31);
    r[5] = _mm256_permute2f128_ps(u1, u5, 0x31);
    r[6] = _mm256_permute2f128_ps(u2, u6, 0x31);
    r[7] = _mm256_permute2f128_ps(u3, u7, 0x31);
}

class AvxTransposerF final : public Transposer<float> {
public:
    using Transposer<float>::Transposer;

protected:
    // The source is h rows of w values and the destination is w rows of h, so source (row, col)
    // goes to destination col*h + row.
    KELTO_AVX2 void transpose_unchecked(const float* source, float* destination) const override {
        const std::size_t w = width_;
        const std::size_t h = height_;
        const std::size_t full_cols = w - w % 8;
        const std::size_t rem_cols = w % 8;
        const __m256i col_mask = lane_mask(rem_cols);
        __m256 r[8];

        std::size_t i = 0;
        // Each full band of eight source rows becomes an eight-value stretch at offset i in every
        // destination row.
        for (; i + 8 <= h; i += 8) {
            const float* band = source + i * w;
            for (std::size_t c = 0; c < full_cols; c += 8) {
                for (std::size_t k = 0; k < 8; ++k) r[k] = _mm256_loadu_ps(band + k * w + c);
                transpose8x8(r);
                for (std::size_t k = 0; k < 8; ++k) _mm256_storeu_ps(destination + (c + k) * h + i, r[k]);
            }
            if (rem_cols != 0) {
                // The masked loads read only the rem_cols real columns and zero the rest, so
                // nothing past a row's end is read.
                for (std::size_t k = 0; k < 8; ++k) r[k] = _mm256_maskload_ps(band + k * w + full_cols, col_mask);
                transpose8x8(r);
                // Only the first rem_cols transposed registers hold real columns. The band has all
                // eight rows, so each full store stays within its destination row.
                for (std::size_t k = 0; k < rem_cols; ++k)
                    _mm256_storeu_ps(destination + (full_cols + k) * h + i, r[k]);
            }
        }

        // Example: h = 11 leaves one full band, then rem_rows = 3 rows starting at i = 8.
        const std::size_t rem_rows = h - i;
        if (rem_rows == 0) return;
        const __m256i row_mask = lane_mask(rem_rows);
        const float* band = source + i * w;
        for (std::size_t c = 0; c < full_cols; c += 8) {
            // Rows past rem_rows lie outside the source, so they are zeroed instead of loaded.
            for (std::size_t k = 0; k < 8; ++k)
                r[k] = k < rem_rows ? _mm256_loadu_ps(band + k * w + c) : _mm256_setzero_ps();
            transpose8x8(r);
            // The mask writes only rem_rows values per destination row. Positions from i +
            // rem_rows onward belong to the next destination row or lie past the end, and stay
            // untouched.
            for (std::size_t k = 0; k < 8; ++k) _mm256_maskstore_ps(destination + (c + k) * h + i, row_mask, r[k]);
        }
        if (rem_cols != 0) {
            for (std::size_t k = 0; k < 8; ++k)
                r[k] = k < rem_rows ? _mm256_maskload_ps(band + k * w + full_cols, col_mask) : _mm256_setzero_ps();
            transpose8x8(r);
            // The corner block masks both ways: columns on load, rows on store.
            for (std::size_t k = 0; k < rem_cols; ++k)
                _mm256_maskstore_ps(destination + (full_cols + k) * h + i, row_mask, r[k]);
        }
    }
};

}  // namespace

namespace detail {
// Each call returns a new shared handle. Width and height go to the inherited Transposer
// constructor.
TransposerHandle<float> make_avx_transposer_f32(std::uint64_t width, std::uint64_t height) {
    return std::make_shared<const AvxTransposerF>(width, height);
}
}  // namespace detail

}  // namespace kelto
