// The AVX2/FMA twin of `BlockExecutor` (executor.h): the whole-buffer checks
// in their fixed order and the loop over the blocks, compiled for AVX2 like
// the kernels they call. `Derived` provides `length()`, `scratch_length()`
// and
//   KELTO_AVX2 Status transform_block(const T* in, T* out, std::span<T> scratch) const;
// (in == out for the in-place operations); the loop stops at the first error.
//
// Internal linkage: include only from AVX units.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "avx/target.h"
#include "error.h"
#include "executor.h"

namespace kelto {
namespace {

template <class T, class Derived>
class AvxBlockExecutor : public DctExecutor<T> {
public:
    KELTO_AVX2 Status execute_with_scratch(std::span<T> buffer, std::span<T> scratch) const final {
        const Derived& self = static_cast<const Derived&>(*this);
        const std::uint64_t n = self.length();
        if (auto ok = check_in_place(buffer.size(), n, scratch.size(), self.scratch_length()); !ok) return ok;
        for (std::size_t off = 0; off < buffer.size(); off += n)
            if (auto r = self.transform_block(buffer.data() + off, buffer.data() + off, scratch); !r) return r;
        return {};
    }

    KELTO_AVX2 Status execute_out_of_place_with_scratch(std::span<const T> input, std::span<T> output,
                                                        std::span<T> scratch) const final {
        const Derived& self = static_cast<const Derived&>(*this);
        const std::uint64_t n = self.length();
        if (auto ok = check_out_of_place(input.size(), output.size(), n, scratch.size(), self.scratch_length()); !ok)
            return ok;
        for (std::size_t off = 0; off < input.size(); off += n)
            if (auto r = self.transform_block(input.data() + off, output.data() + off, scratch); !r) return r;
        return {};
    }
};

}  // namespace
}  // namespace kelto
