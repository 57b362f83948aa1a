// The frame of the fixed-length butterflies that hold cached inner executors
// and add one decomposition step of their own. Like the straight-line
// butterflies they need no scratch: whatever is passed is neither checked nor
// touched, and `execute` never allocates. Blocks are transformed one after
// the other; the first inner error stops the loop and is returned unchanged,
// the blocks before it transformed and the failing and later ones untouched.
//
// `Derived` provides
//   Status transform_block(const T* in, T* out) const;
// which reads the whole block before writing any output (in may equal out)
// and writes nothing unless all its inner calls succeed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "error.h"
#include "executor.h"

namespace kelto {

template <class T, class Derived, std::size_t N>
class CompositeButterflyExecutor : public DctExecutor<T> {
public:
    static constexpr std::size_t kLength = N;

    Status execute(std::span<T> buffer) const final { return run_in_place(buffer); }
    Status execute_with_scratch(std::span<T> buffer, std::span<T>) const final { return run_in_place(buffer); }
    Status execute_out_of_place(std::span<const T> input, std::span<T> output) const final {
        return run_out_of_place(input, output);
    }
    Status execute_out_of_place_with_scratch(std::span<const T> input, std::span<T> output,
                                             std::span<T>) const final {
        return run_out_of_place(input, output);
    }
    std::uint64_t length() const final { return N; }
    std::uint64_t scratch_length() const final { return 0; }

private:
    Status run_in_place(std::span<T> buffer) const {
        if (auto ok = check_in_place(buffer.size(), N, 0, 0); !ok) return ok;
        return run_blocks(buffer.data(), buffer.data(), buffer.size() / N);
    }

    Status run_out_of_place(std::span<const T> input, std::span<T> output) const {
        if (auto ok = check_out_of_place(input.size(), output.size(), N, 0, 0); !ok) return ok;
        return run_blocks(input.data(), output.data(), input.size() / N);
    }

    Status run_blocks(const T* in, T* out, std::size_t blocks) const {
        const Derived& self = static_cast<const Derived&>(*this);
        for (std::size_t b = 0; b < blocks; ++b)
            if (auto r = self.transform_block(in + b * N, out + b * N); !r) return r;
        return {};
    }
};

}  // namespace kelto
