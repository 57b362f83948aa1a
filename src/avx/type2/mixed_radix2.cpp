// AVX2/FMA DCT-II of an even length N = 2h by one radix-2 step over the
// DCT-II of h, for both precisions. The fold gives the sums (even outputs)
// and the weighted differences (odd outputs, through the running subtraction
// o[k] = V[k] - o[k-1]); the subtraction runs as a prefix sum over the lanes
// with one value carried between groups, in a fixed evaluation order.
#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <span>
#include <string>
#include <utility>

#include "avx/lanes.h"
#include "avx/target.h"
#include "avx/type2/decompositions.h"
#include "avx/type2/lane_moves.h"
#include "checked.h"
#include "executor.h"
#include "panic.h"

namespace kelto {
namespace {

// u_l = sum of q_0 .. q_l, added as (q_l + q_(l-1)) + (q_(l-2) + q_(l-3)).
// Shifted-in lanes hold -0.0, which added to any value leaves it unchanged.
KELTO_AVX2 inline F64x4 group_prefix(F64x4 q) {
    const __m256d nz = _mm256_set1_pd(-0.0);
    const F64x4 r = q + F64x4(_mm256_blend_pd(_mm256_permute4x64_pd(q.v, _MM_SHUFFLE(2, 1, 0, 0)), nz, 0x1));
    return r + F64x4(_mm256_blend_pd(_mm256_permute4x64_pd(r.v, _MM_SHUFFLE(1, 0, 0, 0)), nz, 0x3));
}
// The same within each half of four lanes, then the low half's total added
// to the high half.
KELTO_AVX2 inline F32x8 group_prefix(F32x8 q) {
    const __m256 nz = _mm256_set1_ps(-0.0f);
    const __m256 nz04 = _mm256_setr_ps(-0.0f, 0.0f, 0.0f, 0.0f, -0.0f, 0.0f, 0.0f, 0.0f);
    const __m256 nz0145 = _mm256_setr_ps(-0.0f, -0.0f, 0.0f, 0.0f, -0.0f, -0.0f, 0.0f, 0.0f);
    const F32x8 r = q + F32x8(_mm256_or_ps(_mm256_castsi256_ps(_mm256_slli_si256(_mm256_castps_si256(q.v), 4)), nz04));
    const F32x8 s =
        r + F32x8(_mm256_or_ps(_mm256_castsi256_ps(_mm256_slli_si256(_mm256_castps_si256(r.v), 8)), nz0145));
    const __m256 low_total = _mm256_permutevar8x32_ps(s.v, _mm256_set1_epi32(3));
    return s + F32x8(_mm256_blend_ps(low_total, nz, 0x0F));
}

// The last lane in every lane.
KELTO_AVX2 inline F64x4 last_lane(F64x4 a) { return _mm256_permute4x64_pd(a.v, 0xFF); }
KELTO_AVX2 inline F32x8 last_lane(F32x8 a) { return _mm256_permutevar8x32_ps(a.v, _mm256_set1_epi32(7)); }
KELTO_AVX2 inline double low_lane(F64x4 a) { return _mm256_cvtsd_f64(a.v); }
KELTO_AVX2 inline float low_lane(F32x8 a) { return _mm256_cvtss_f32(a.v); }

template <class T>
class AvxDct2MixedRadix2 final : public DctExecutor<T> {
public:
    AvxDct2MixedRadix2(AlignedBuffer<T> table, ExecutorHandle<T> inner, std::uint64_t n)
        : table_(std::move(table)), inner_(std::move(inner)), inner_scratch_(inner_->scratch_length()), n_(n) {}

    KELTO_AVX2 Status execute_with_scratch(std::span<T> buffer, std::span<T> scratch) const override {
        if (auto ok = check_in_place(buffer.size(), n_, scratch.size(), scratch_length()); !ok) return ok;
        for (std::size_t off = 0; off < buffer.size(); off += n_)
            if (auto r = block(buffer.data() + off, buffer.data() + off, scratch); !r) return r;
        return {};
    }
    KELTO_AVX2 Status execute_out_of_place_with_scratch(std::span<const T> input, std::span<T> output,
                                                        std::span<T> scratch) const override {
        if (auto ok = check_out_of_place(input.size(), output.size(), n_, scratch.size(), scratch_length()); !ok)
            return ok;
        for (std::size_t off = 0; off < input.size(); off += n_)
            if (auto r = block(input.data() + off, output.data() + off, scratch); !r) return r;
        return {};
    }
    std::uint64_t length() const override { return n_; }
    // Saturating: a requirement that cannot be expressed can never be met.
    std::uint64_t scratch_length() const override {
        return checked_add(n_, inner_scratch_).value_or(std::numeric_limits<std::uint64_t>::max());
    }
    std::string describe() const override { return describe_with(*this, inner_); }

private:
    // One block; x is read completely before y is written, so x may equal y.
    KELTO_AVX2 Status block(const T* x, T* y, std::span<T> scratch) const {
        using V = typename AvxLanes<T>::Vec;
        constexpr std::size_t L = AvxLanes<T>::kCount;
        const std::size_t n = n_;
        const std::size_t h = inner_->length();
        if (2 * h > n || scratch.size() < n + inner_scratch_)
            panic("internal stop: split point beyond the end of the buffer");
        T* f = scratch.data();
        T* g = f + h;
        const T* t = table_.data();

        // Fold: element-wise, so the vector and scalar steps agree.
        std::size_t i = 0;
        for (; i + L <= h; i += L) {
            const V a = loadu(x + i);
            const V b = load_reversed(x + n - L - i);
            storeu(f + i, a + b);
            storeu(g + i, (a - b) * loadu(t + i));
        }
        for (; i < h; ++i) {
            const T a = x[i];
            const T b = x[n - 1 - i];
            f[i] = a + b;
            g[i] = (a - b) * t[i];
        }

        if (h > 1) {
            if (auto r = inner_->execute_with_scratch(std::span<T>(f, n), scratch.subspan(n, inner_scratch_)); !r)
                return r;
        }
        g[0] = T(0.5) * g[0];

        // Interleave: y[2k] = E[k], y[2k+1] = o[k]. Vector groups while the
        // group's last index is at most h - 2, then the plain recurrence.
        const V odd = sign_mask(T(), true);
        V carry = V(T(0));
        std::size_t k = 0;
        for (; k + L + 1 <= h; k += L) {
            const V u = group_prefix(flip_signs(loadu(g + k), odd));
            const V o = flip_signs(u, odd) - flip_signs(carry, odd);
            V lo, hi;
            interleave(loadu(f + k), o, lo, hi);
            storeu(y + 2 * k, lo);
            storeu(y + 2 * k + L, hi);
            carry = last_lane(o);
        }
        T prev = k == 0 ? T(0) : low_lane(carry);
        for (; k < h; ++k) {
            const T o = g[k] - prev;
            y[2 * k] = f[k];
            y[2 * k + 1] = o;
            prev = o;
        }
        return {};
    }

    AlignedBuffer<T> table_;
    ExecutorHandle<T> inner_;
    std::uint64_t inner_scratch_;
    std::uint64_t n_;
};

}  // namespace

PlanResult<double> make_avx_dct2_mixed_radix2_d(AlignedBuffer<double> table, ExecutorHandle<double> inner,
                                                    std::uint64_t n) {
    return std::make_shared<const AvxDct2MixedRadix2<double>>(std::move(table), std::move(inner), n);
}
PlanResult<float> make_avx_dct2_mixed_radix2_f(AlignedBuffer<float> table, ExecutorHandle<float> inner,
                                                   std::uint64_t n) {
    return std::make_shared<const AvxDct2MixedRadix2<float>>(std::move(table), std::move(inner), n);
}

}  // namespace kelto
