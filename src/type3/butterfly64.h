// DCT-III of length 64: one split step whose half-length transform (the even
// inputs) runs on a shared DCT-III executor of length 32, while the odd inputs,
// folded into sums and differences, go through two inline length-16 kernels
// and 16 rotations. Blocks run one at a time, each with its own inner call on a
// 32-value buffer local to the call.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>

#include "error.h"
#include "executor.h"

namespace kelto {

template <class T>
class Dct3Butterfly64 final : public DctExecutor<T> {
public:
    // inner: a DCT-III of length 32 (stops with a panic otherwise). table:
    // tw((2p+1)/128) for p = 0..15 (the rotation), then the nine pairs of the
    // length-16 table, cosine first; in T.
    Dct3Butterfly64(ExecutorHandle<T> inner, std::array<T, 50> table);

    // No scratch: whatever is passed is neither checked nor touched.
    Status execute(std::span<T> buffer) const override { return run_in_place(buffer); }
    Status execute_with_scratch(std::span<T> buffer, std::span<T>) const override { return run_in_place(buffer); }
    Status execute_out_of_place(std::span<const T> input, std::span<T> output) const override {
        return run_out_of_place(input, output);
    }
    Status execute_out_of_place_with_scratch(std::span<const T> input, std::span<T> output,
                                             std::span<T>) const override {
        return run_out_of_place(input, output);
    }
    std::uint64_t length() const override { return 64; }
    std::uint64_t scratch_length() const override { return 0; }
    std::string describe() const override { return describe_with(*this, inner_); }

    const ExecutorHandle<T>& inner() const { return inner_; }

private:
    Status run_in_place(std::span<T> buffer) const;
    Status run_out_of_place(std::span<const T> input, std::span<T> output) const;
    // Reads all 64 inputs before writing an output, so `in` may equal `out`.
    // An inner error is returned before anything of the block is written.
    Status block(const T* in, T* out) const;

    ExecutorHandle<T> inner_;
    std::array<T, 50> t_;
};

extern template class Dct3Butterfly64<float>;
extern template class Dct3Butterfly64<double>;

}  // namespace kelto
