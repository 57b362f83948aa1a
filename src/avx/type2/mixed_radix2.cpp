// AVX2/FMA DCT-II of an even length N = 2h by one radix-2 step over the
// DCT-II of h, for both precisions. The fold gives the sums (even outputs)
// and the cosine- and sine-weighted differences; one inner call transforms
// the three blocks, and each odd output is the half-sum of one value of the
// second block and one of the third, read backwards. Every step is
// element-wise, so the vector groups and the scalar tail agree bit for bit.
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
        const auto work = checked_mul(n_ / 2, 3);
        if (!work) return std::numeric_limits<std::uint64_t>::max();
        return checked_add(*work, inner_scratch_).value_or(std::numeric_limits<std::uint64_t>::max());
    }
    std::string describe() const override { return describe_with(*this, inner_); }

private:
    // One block; x is read completely before y is written, so x may equal y.
    KELTO_AVX2 Status block(const T* x, T* y, std::span<T> scratch) const {
        using V = typename AvxLanes<T>::Vec;
        constexpr std::size_t L = AvxLanes<T>::kCount;
        const std::size_t n = n_;
        const std::size_t h = inner_->length();
        const std::size_t work = 3 * h;
        if (2 * h > n || scratch.size() < work + inner_scratch_)
            panic("internal stop: split point beyond the end of the buffer");
        T* e = scratch.data();
        T* c = e + h;
        T* s = c + h;
        const T* tc = table_.data();
        const T* ts = tc + h;

        // 1. Fold.
        std::size_t i = 0;
        for (; i + L <= h; i += L) {
            const V a = loadu(x + i);
            const V b = load_reversed(x + n - L - i);
            const V d = a - b;
            storeu(e + i, a + b);
            storeu(c + i, d * loadu(tc + i));
            storeu(s + i, d * loadu(ts + i));
        }
        for (; i < h; ++i) {
            const T a = x[i];
            const T b = x[n - 1 - i];
            const T d = a - b;
            e[i] = a + b;
            c[i] = d * tc[i];
            s[i] = d * ts[i];
        }

        // 2. The three blocks in one call; a DCT-II of length 1 is the identity.
        if (h > 1) {
            if (auto r = inner_->execute_with_scratch(std::span<T>(e, work), scratch.subspan(work, inner_scratch_));
                !r)
                return r;
        }

        // 3. Interleave: y[2k] = e[k], y[2k+1] = (c[k] - s[h-k]) / 2.
        const V half = V(T(0.5));
        y[0] = e[0];
        y[1] = c[0] * T(0.5);
        std::size_t k = 1;
        for (; k + L <= h; k += L) {
            const V o = (loadu(c + k) - load_reversed(s + h + 1 - L - k)) * half;
            V lo, hi;
            interleave(loadu(e + k), o, lo, hi);
            storeu(y + 2 * k, lo);
            storeu(y + 2 * k + L, hi);
        }
        for (; k < h; ++k) {
            y[2 * k] = e[k];
            y[2 * k + 1] = (c[k] - s[h - k]) * T(0.5);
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
