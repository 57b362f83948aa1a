// The interface every one-dimensional transform implements, and the shared
// argument checks that give every executor the same error order.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <typeinfo>

#include "aligned_buffer.h"
#include "error.h"

namespace kelto {

template <class T>
class DctExecutor {
public:
    virtual ~DctExecutor() = default;

    // In place; allocates a zero-filled scratch of `scratch_length()` elements.
    virtual Status execute(std::span<T> buffer) const {
        auto scratch = AlignedBuffer<T>::zeroed(scratch_length());
        if (!scratch) return std::unexpected(scratch.error());
        return execute_with_scratch(buffer, scratch->span());
    }
    virtual Status execute_with_scratch(std::span<T> buffer, std::span<T> scratch) const = 0;
    virtual Status execute_out_of_place(std::span<const T> input, std::span<T> output) const {
        auto scratch = AlignedBuffer<T>::zeroed(scratch_length());
        if (!scratch) return std::unexpected(scratch.error());
        return execute_out_of_place_with_scratch(input, output, scratch->span());
    }
    virtual Status execute_out_of_place_with_scratch(std::span<const T> input, std::span<T> output,
                                                     std::span<T> scratch) const = 0;
    virtual std::uint64_t length() const = 0;
    virtual std::uint64_t scratch_length() const = 0;

    // A short text naming the algorithm this executor runs: its type and, for
    // decompositions, their length and inner executors, nested. Tools and
    // tests ask a plan what it chose through this instead of casting.
    virtual std::string describe() const;
};

// The class name of an executor without namespaces and without the sample
// type: "Dct2Butterfly8", "Dct4RadixP<5>", "AvxDct2Butterfly8D".
std::string executor_type_name(const std::type_info& type);

template <class T>
std::string DctExecutor<T>::describe() const {
    return executor_type_name(typeid(*this));
}

// "Name(N; inner, inner)" for an executor that runs inner executors (given
// as handles or pointers, in the order the algorithm uses them); "Name(N)"
// with none.
template <class T, class... Inner>
std::string describe_with(const DctExecutor<T>& self, const Inner&... inner) {
    std::string s = executor_type_name(typeid(self)) + "(" + std::to_string(self.length());
    [[maybe_unused]] const char* sep = "; ";
    ((s += sep, s += inner->describe(), sep = ", "), ...);
    return s + ")";
}

template <class T>
using ExecutorHandle = std::shared_ptr<const DctExecutor<T>>;

// The whole-buffer checks of an in-place call, in their fixed order.
inline Status check_in_place(std::uint64_t len, std::uint64_t n, std::uint64_t scratch_len,
                             std::uint64_t required_scratch) {
    const bool multiple = n == 0 ? len == 0 : len % n == 0;
    if (!multiple) return std::unexpected(DctError::invalid_size_multiplier(len, n));
    if (scratch_len < required_scratch)
        return std::unexpected(DctError::invalid_scratch_size(required_scratch, scratch_len));
    return {};
}

// The whole-buffer checks of an out-of-place call, in their fixed order.
inline Status check_out_of_place(std::uint64_t in_len, std::uint64_t out_len, std::uint64_t n,
                                 std::uint64_t scratch_len, std::uint64_t required_scratch) {
    auto multiple = [n](std::uint64_t l) { return n == 0 ? l == 0 : l % n == 0; };
    if (!multiple(in_len)) return std::unexpected(DctError::invalid_size_multiplier(in_len, n));
    if (!multiple(out_len)) return std::unexpected(DctError::invalid_size_multiplier(out_len, n));
    if (in_len != out_len) return std::unexpected(DctError::out_of_place_size_doesnt_match(in_len, out_len));
    if (scratch_len < required_scratch)
        return std::unexpected(DctError::invalid_scratch_size(required_scratch, scratch_len));
    return {};
}

// Frame of the executors whose blocks are transformed one after the other:
// `Derived` provides `length()`, `scratch_length()` and
//   Status transform_block(const T* in, T* out, std::span<T> scratch) const;
// (in == out for the in-place operations); this supplies the checks in their
// fixed order and the loop over the blocks, which stops at the first error.
template <class T, class Derived>
class BlockExecutor : public DctExecutor<T> {
public:
    Status execute_with_scratch(std::span<T> buffer, std::span<T> scratch) const override {
        const Derived& self = static_cast<const Derived&>(*this);
        const std::uint64_t n = self.length();
        if (auto ok = check_in_place(buffer.size(), n, scratch.size(), self.scratch_length()); !ok) return ok;
        for (std::size_t off = 0; off < buffer.size(); off += n)
            if (auto r = self.transform_block(buffer.data() + off, buffer.data() + off, scratch); !r) return r;
        return {};
    }

    Status execute_out_of_place_with_scratch(std::span<const T> input, std::span<T> output,
                                             std::span<T> scratch) const override {
        const Derived& self = static_cast<const Derived&>(*this);
        const std::uint64_t n = self.length();
        if (auto ok = check_out_of_place(input.size(), output.size(), n, scratch.size(), self.scratch_length()); !ok)
            return ok;
        for (std::size_t off = 0; off < input.size(); off += n)
            if (auto r = self.transform_block(input.data() + off, output.data() + off, scratch); !r) return r;
        return {};
    }
};

}  // namespace kelto
