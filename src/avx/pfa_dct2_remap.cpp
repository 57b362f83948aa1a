// AVX2 remap of the 32-bit prime-factor DCT-II: row 0 and the first element
// of every row copy one source value; every other element is the sum of two
// source values, each negated when its table entry is negative. The inner
// elements of a row go four at a time through 64-bit-index gathers, the signs
// applied with bit operations.
#include <immintrin.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

#include "avx/pfa_dct2_remap.h"
#include "avx/target.h"
#include "panic.h"

namespace kelto {
namespace {

class AvxPfaDct2Remap final : public Dct2Remap<float> {
public:
    KELTO_AVX2 void remap(std::span<const float> source, std::span<float> destination,
                          std::span<const std::uint64_t> output, std::span<const std::int64_t> primary,
                          std::span<const std::int64_t> secondary, std::uint64_t row_length) const override {
        const std::size_t n = destination.size();
        if (source.size() != n || output.size() < n || primary.size() < n || secondary.size() < n)
            panic("coprime remap tables are shorter than the block");
        if (n == 0) return;
        if (row_length == 0) panic("coprime remap row length is zero");
        const std::size_t m = row_length;
        const float* src = source.data();
        float* dst = destination.data();
        const std::uint64_t* out = output.data();
        const std::int64_t* p = primary.data();
        const std::int64_t* q = secondary.data();

        // Every position is checked against the block before it is used: the
        // gathers must not read outside the source.
        auto copy = [&](std::size_t t) {
            const std::uint64_t o = out[t];
            const std::uint64_t a = magnitude(p[t]);
            if (o >= n || a >= n) panic("coprime remap index out of range");
            dst[o] = src[a];
        };
        auto signed_sum = [&](std::size_t t) {
            const std::uint64_t o = out[t];
            const std::uint64_t a = magnitude(p[t]);
            const std::uint64_t b = magnitude(q[t]);
            if (o >= n || a >= n || b >= n) panic("coprime remap index out of range");
            const float u = p[t] < 0 ? -src[a] : src[a];
            const float v = q[t] < 0 ? -src[b] : src[b];
            dst[o] = u + v;
        };

        const std::size_t first_row = m < n ? m : n;
        for (std::size_t t = 0; t < first_row; ++t) copy(t);
        const __m256i zero = _mm256_setzero_si256();
        const __m256i last = _mm256_set1_epi64x(static_cast<long long>(n - 1));
        const __m256i sign_bit = _mm256_set1_epi64x(0x80000000LL);
        const __m256i low_words = _mm256_setr_epi32(0, 2, 4, 6, 0, 2, 4, 6);
        for (std::size_t row = m; row < n; row += m) {
            copy(row);
            const std::size_t end = row + m < n ? row + m : n;
            std::size_t t = row + 1;
            for (; t + 4 <= end; t += 4) {
                const __m256i ip = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + t));
                const __m256i iq = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(q + t));
                // |v| of a two's-complement entry, and its sign as bit 31 of
                // the entry's low word.
                const __m256i np = _mm256_cmpgt_epi64(zero, ip);
                const __m256i nq = _mm256_cmpgt_epi64(zero, iq);
                const __m256i ap = _mm256_sub_epi64(_mm256_xor_si256(ip, np), np);
                const __m256i aq = _mm256_sub_epi64(_mm256_xor_si256(iq, nq), nq);
                // (the magnitude of the most negative entry wraps to a negative value)
                const __m256i bad = _mm256_or_si256(
                    _mm256_or_si256(_mm256_cmpgt_epi64(ap, last), _mm256_cmpgt_epi64(aq, last)),
                    _mm256_or_si256(_mm256_cmpgt_epi64(zero, ap), _mm256_cmpgt_epi64(zero, aq)));
                if (!_mm256_testz_si256(bad, bad)) panic("coprime remap index out of range");
                const __m128 sp = _mm256_castps256_ps128(
                    _mm256_castsi256_ps(_mm256_permutevar8x32_epi32(_mm256_and_si256(np, sign_bit), low_words)));
                const __m128 sq = _mm256_castps256_ps128(
                    _mm256_castsi256_ps(_mm256_permutevar8x32_epi32(_mm256_and_si256(nq, sign_bit), low_words)));
                const __m128 u = _mm_xor_ps(_mm256_i64gather_ps(src, ap, 4), sp);
                const __m128 v = _mm_xor_ps(_mm256_i64gather_ps(src, aq, 4), sq);
                alignas(16) float r[4];
                _mm_store_ps(r, _mm_add_ps(u, v));
                for (std::size_t l = 0; l < 4; ++l) {
                    const std::uint64_t o = out[t + l];
                    if (o >= n) panic("coprime remap index out of range");
                    dst[o] = r[l];
                }
            }
            for (; t < end; ++t) signed_sum(t);
        }
    }

private:
    static std::uint64_t magnitude(std::int64_t v) {
        return v < 0 ? static_cast<std::uint64_t>(0) - static_cast<std::uint64_t>(v) : static_cast<std::uint64_t>(v);
    }
};

}  // namespace

Dct2RemapHandle<float> make_avx_pfa_dct2_remap() { return std::make_shared<const AvxPfaDct2Remap>(); }

}  // namespace kelto
