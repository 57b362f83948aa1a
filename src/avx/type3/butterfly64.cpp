// AVX2/FMA DCT-III of length 64: one split-radix step whose half (the even
// inputs) runs on the shared DCT-III of length 32, while the two length-16
// quarters and the final rotations are written out inline. Each block's even
// inputs go through the inner executor on a 32-value buffer local to the
// call, one inner call per block, so no scratch is needed. The quarters and
// the rotations of groups of 4 (f64) or 8 (f32) blocks run one block per
// lane, as do those of a partial group of the blocks left over when they
// fill more than half the lanes (lane_rows.h); otherwise they run one at a
// time with the same operations, so a block's bits do not depend on its
// place in the batch.
#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <utility>

#include "avx/lanes.h"
#include "avx/type3/lane_rows.h"
#include "avx/type3/butterflies.h"
#include "avx/type3/split_steps.h"
#include "panic.h"

namespace kelto {
namespace {

static_assert(split_table_pairs(16) == 9);

template <class T>
class AvxDct3Butterfly64 : public DctExecutor<T> {
public:
    AvxDct3Butterfly64(ExecutorHandle<T> inner, const std::array<T, 50>& t) : inner_(std::move(inner)), t_(t) {
        if (!inner_ || inner_->length() != 32)
            panic("the DCT-III of length 64 needs an inner DCT-III of length 32, got " +
                  std::to_string(inner_ ? inner_->length() : 0));
    }

    // No scratch: whatever is passed is neither checked nor touched.
    KELTO_AVX2 Status execute(std::span<T> buffer) const final { return in_place(buffer); }
    KELTO_AVX2 Status execute_with_scratch(std::span<T> buffer, std::span<T>) const final { return in_place(buffer); }
    KELTO_AVX2 Status execute_out_of_place(std::span<const T> input, std::span<T> output) const final {
        return out_of_place(input, output);
    }
    KELTO_AVX2 Status execute_out_of_place_with_scratch(std::span<const T> input, std::span<T> output,
                                                        std::span<T>) const final {
        return out_of_place(input, output);
    }
    std::uint64_t length() const final { return 64; }
    std::uint64_t scratch_length() const final { return 0; }
    std::string describe() const final { return describe_with(*this, inner_); }

private:
    using V = typename AvxLanes<T>::Vec;
    static constexpr std::size_t L = AvxLanes<T>::kCount;

    KELTO_AVX2 Status in_place(std::span<T> buffer) const {
        if (auto ok = check_in_place(buffer.size(), 64, 0, 0); !ok) return ok;
        return walk(buffer.data(), buffer.data(), buffer.size() / 64);
    }
    KELTO_AVX2 Status out_of_place(std::span<const T> input, std::span<T> output) const {
        if (auto ok = check_out_of_place(input.size(), output.size(), 64, 0, 0); !ok) return ok;
        return walk(input.data(), output.data(), input.size() / 64);
    }

    // Stops at the first inner error: the blocks before the failing one are
    // done, it and those after it are left as they were.
    KELTO_AVX2 Status walk(const T* in, T* out, std::size_t blocks) const {
        for (std::size_t g = blocks / L; g != 0; --g, in += L * 64, out += L * 64)
            if (auto r = group(in, out, L); !r) return r;
        const std::size_t rest = blocks % L;
        if (rest > L / 2) return group(in, out, rest);
        for (std::size_t b = rest; b != 0; --b, in += 64, out += 64)
            if (auto s = block(in, out); !s) return s;
        return {};
    }

    // r blocks (L/2 < r <= L), block g in lane g; every input of the group is
    // read before the first output is written. If the inner call of block g
    // fails, the blocks before it are still written.
    KELTO_AVX2 Status group(const T* in, T* out, std::size_t r) const {
        V x[64];
        if (r == L) {
            load_group<64>(in, x);
        } else {
            const T* row[L];
            lane_rows<T, 64>(in, r, row);
            load_rows<64>(row, x);
        }
        alignas(32) T even[L * 32];
        {
            V ev[32];
            for (std::size_t k = 0; k < 32; ++k) ev[k] = x[2 * k];
            store_group<32>(ev, even);
        }
        Status status{};
        std::size_t done = 0;
        for (; done < r; ++done) {
            status = inner_->execute(std::span<T>(even + 32 * done, 32));
            if (!status) break;
        }
        const T* t = t_.data();
        V ta[16];
        V tb[16];
        {
            V a[16];
            V b[16];
            split_fold<64>(x, a, b);
            split_dct3<T, 16>(a, ta, t + 32);
            split_dct3<T, 16>(b, tb, t + 32);
        }
        V e[32];
        load_group<32>(even, e);
        V y[64];
        split_join<T, 64>(e, ta, tb, t, y);
        if (done == L) store_group<64>(y, out);
        else store_rows<64>(y, out, done);
        return status;
    }

    // Reads the whole block before the first output is written, so `in` may
    // equal `out`; an inner error leaves the block unwritten.
    KELTO_AVX2 Status block(const T* in, T* out) const {
        T e[32];
        for (std::size_t k = 0; k < 32; ++k) e[k] = in[2 * k];
        T a[16];
        T b[16];
        split_fold<64>(in, a, b);
        if (auto r = inner_->execute(std::span<T>(e, 32)); !r) return r;
        const T* t = t_.data();
        T ta[16];
        T tb[16];
        split_dct3<T, 16>(a, ta, t + 32);
        split_dct3<T, 16>(b, tb, t + 32);
        T y[64];
        split_join<T, 64>(e, ta, tb, t, y);
        for (std::size_t k = 0; k < 64; ++k) out[k] = y[k];
        return {};
    }

    ExecutorHandle<T> inner_;
    std::array<T, 50> t_;
};

class AvxDct3Butterfly64D final : public AvxDct3Butterfly64<double> {
    using AvxDct3Butterfly64::AvxDct3Butterfly64;
};
class AvxDct3Butterfly64F final : public AvxDct3Butterfly64<float> {
    using AvxDct3Butterfly64::AvxDct3Butterfly64;
};

}  // namespace

ExecutorHandle<double> make_avx_dct3_butterfly64d(ExecutorHandle<double> inner, const std::array<double, 50>& t) {
    return std::make_shared<const AvxDct3Butterfly64D>(std::move(inner), t);
}
ExecutorHandle<float> make_avx_dct3_butterfly64f(ExecutorHandle<float> inner, const std::array<float, 50>& t) {
    return std::make_shared<const AvxDct3Butterfly64F>(std::move(inner), t);
}

}  // namespace kelto
