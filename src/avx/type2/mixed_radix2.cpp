// AVX2/FMA DCT-II of an even length N = 2h from a DCT-II and a DCT-IV of h,
// for both precisions: the folded sums go to the DCT-II (even outputs), the
// folded differences to the DCT-IV (odd outputs), and the two results are
// interleaved. Fold and interleave are element-wise, so the vector groups
// and the scalar tail agree bit for bit with the portable step.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <utility>

#include "avx/lanes.h"
#include "avx/target.h"
#include "avx/type2/decompositions.h"
#include "avx/type2/lane_moves.h"
#include "executor.h"
#include "panic.h"
#include "type2/mixed_radix2.h"

namespace kelto {
namespace {

template <class T>
class AvxDct2MixedRadix2 final : public DctExecutor<T> {
public:
    AvxDct2MixedRadix2(ExecutorHandle<T> even, ExecutorHandle<T> odd, std::uint64_t n)
        : even_(std::move(even)),
          odd_(std::move(odd)),
          inner_scratch_(std::max(even_->scratch_length(), odd_->scratch_length())),
          scratch_length_(dct2_mixed_radix2_scratch(n, even_->scratch_length(), odd_->scratch_length())),
          n_(n) {}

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
    std::uint64_t scratch_length() const override { return scratch_length_; }
    std::string describe() const override { return describe_with(*this, even_, odd_); }

private:
    // One block; x is read completely before y is written, so x may equal y.
    KELTO_AVX2 Status block(const T* x, T* y, std::span<T> scratch) const {
        using V = typename AvxLanes<T>::Vec;
        constexpr std::size_t L = AvxLanes<T>::kCount;
        const std::size_t n = n_;
        const std::size_t h = n / 2;
        if (scratch.size() < n + inner_scratch_) panic("internal stop: split point beyond the end of the buffer");
        T* u = scratch.data();
        T* v = u + h;
        const std::span<T> inner_scratch = scratch.subspan(n, inner_scratch_);

        // 1. Fold: sums to u, differences to v.
        std::size_t i = 0;
        for (; i + L <= h; i += L) {
            const V a = loadu(x + i);
            const V b = load_reversed(x + n - L - i);
            storeu(u + i, a + b);
            storeu(v + i, a - b);
        }
        for (; i < h; ++i) {
            const T a = x[i];
            const T b = x[n - 1 - i];
            u[i] = a + b;
            v[i] = a - b;
        }

        // 2. The even half by the DCT-II (of length 1 the identity), the odd
        // half by the DCT-IV.
        if (h > 1) {
            if (auto r = even_->execute_with_scratch(std::span<T>(u, h), inner_scratch); !r) return r;
        }
        if (auto r = odd_->execute_with_scratch(std::span<T>(v, h), inner_scratch); !r) return r;

        // 3. Interleave: y[2k] = u[k], y[2k+1] = v[k].
        std::size_t k = 0;
        for (; k + L <= h; k += L) {
            V lo, hi;
            interleave(loadu(u + k), loadu(v + k), lo, hi);
            storeu(y + 2 * k, lo);
            storeu(y + 2 * k + L, hi);
        }
        for (; k < h; ++k) {
            y[2 * k] = u[k];
            y[2 * k + 1] = v[k];
        }
        return {};
    }

    ExecutorHandle<T> even_;
    ExecutorHandle<T> odd_;
    std::uint64_t inner_scratch_;
    std::uint64_t scratch_length_;
    std::uint64_t n_;
};

}  // namespace

PlanResult<double> make_avx_dct2_mixed_radix2_d(std::uint64_t n, ExecutorHandle<double> even,
                                                ExecutorHandle<double> odd) {
    return std::make_shared<const AvxDct2MixedRadix2<double>>(std::move(even), std::move(odd), n);
}
PlanResult<float> make_avx_dct2_mixed_radix2_f(std::uint64_t n, ExecutorHandle<float> even,
                                               ExecutorHandle<float> odd) {
    return std::make_shared<const AvxDct2MixedRadix2<float>>(std::move(even), std::move(odd), n);
}

}  // namespace kelto
