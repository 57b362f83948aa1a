// Stand-in inner executors for testing composite executors: a direct-sum
// DCT-II/DST-II/DCT-IV that demands a chosen scratch and scribbles all of it, one
// that leaves every block as it is, a wrapper that insists on exactly its
// inner's scratch, and an executor that fails on a chosen call.
#pragma once

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <limits>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "executor.h"
#include "reference.h"

namespace kelto::test {

enum class DirectKind { Dct2, Dst2, Dct4 };

// The transform of each block by the long-double direct sum, rounded once.
// It insists on `scratch` values of scratch and overwrites every one of them
// with NaN, so a composite that lets an inner's scratch overlap its own live
// data produces NaNs.
template <class T>
class DirectExecutor final : public DctExecutor<T> {
public:
    DirectExecutor(DirectKind kind, std::uint64_t n, std::uint64_t scratch = 0) : kind_(kind), n_(n), scratch_(scratch) {}

    Status execute_with_scratch(std::span<T> buffer, std::span<T> scratch) const override {
        if (auto st = check_in_place(buffer.size(), n_, scratch.size(), scratch_); !st) return st;
        for (std::size_t off = 0; off < buffer.size(); off += n_) transform(buffer.subspan(off, n_), buffer.subspan(off, n_));
        scribble(scratch);
        return {};
    }
    Status execute_out_of_place_with_scratch(std::span<const T> input, std::span<T> output,
                                             std::span<T> scratch) const override {
        if (auto st = check_out_of_place(input.size(), output.size(), n_, scratch.size(), scratch_); !st) return st;
        for (std::size_t off = 0; off < input.size(); off += n_) transform(input.subspan(off, n_), output.subspan(off, n_));
        scribble(scratch);
        return {};
    }
    std::uint64_t length() const override { return n_; }
    std::uint64_t scratch_length() const override { return scratch_; }

private:
    void transform(std::span<const T> x, std::span<T> y) const {
        std::vector<T> in(x.begin(), x.end());
        const auto out = kind_ == DirectKind::Dct2   ? ref_dct2(in)
                         : kind_ == DirectKind::Dst2 ? ref_dst2(in)
                                                     : ref_dct4(in);
        for (std::size_t i = 0; i < out.size(); ++i) y[i] = static_cast<T>(out[i]);
    }
    void scribble(std::span<T> scratch) const {
        for (std::size_t i = 0; i < scratch_ && i < scratch.size(); ++i) scratch[i] = std::numeric_limits<T>::quiet_NaN();
    }

    DirectKind kind_;
    std::uint64_t n_;
    std::uint64_t scratch_;
};

template <class T>
ExecutorHandle<T> direct_dct2(std::uint64_t n, std::uint64_t scratch = 0) {
    return std::make_shared<const DirectExecutor<T>>(DirectKind::Dct2, n, scratch);
}
template <class T>
ExecutorHandle<T> direct_dct4(std::uint64_t n, std::uint64_t scratch = 0) {
    return std::make_shared<const DirectExecutor<T>>(DirectKind::Dct4, n, scratch);
}
template <class T>
ExecutorHandle<T> direct_dst2(std::uint64_t n, std::uint64_t scratch = 0) {
    return std::make_shared<const DirectExecutor<T>>(DirectKind::Dst2, n, scratch);
}

// Leaves every block as it is (out of place: copies it), after the standard
// checks, asking for `scratch` values of scratch: a composite over it shows
// its own arithmetic alone.
template <class T>
class PassThrough final : public DctExecutor<T> {
public:
    explicit PassThrough(std::uint64_t n, std::uint64_t scratch = 0) : n_(n), scratch_(scratch) {}
    Status execute_with_scratch(std::span<T> buffer, std::span<T> scratch) const override {
        return check_in_place(buffer.size(), n_, scratch.size(), scratch_);
    }
    Status execute_out_of_place_with_scratch(std::span<const T> input, std::span<T> output,
                                             std::span<T> scratch) const override {
        if (auto st = check_out_of_place(input.size(), output.size(), n_, scratch.size(), scratch_); !st) return st;
        std::copy(input.begin(), input.end(), output.begin());
        return {};
    }
    std::uint64_t length() const override { return n_; }
    std::uint64_t scratch_length() const override { return scratch_; }

private:
    std::uint64_t n_;
    std::uint64_t scratch_;
};

template <class T>
ExecutorHandle<T> pass_through(std::uint64_t n, std::uint64_t scratch = 0) {
    return std::make_shared<const PassThrough<T>>(n, scratch);
}

// Runs `inner` but insists on being handed exactly its scratch length, no
// more: a composite that passes on a larger slice of its own scratch fails.
template <class T>
class ExactScratch final : public DctExecutor<T> {
public:
    explicit ExactScratch(ExecutorHandle<T> inner) : inner_(std::move(inner)) {}
    Status execute_with_scratch(std::span<T> buffer, std::span<T> scratch) const override {
        if (auto st = exact(scratch.size()); !st) return st;
        return inner_->execute_with_scratch(buffer, scratch);
    }
    Status execute_out_of_place_with_scratch(std::span<const T> input, std::span<T> output,
                                             std::span<T> scratch) const override {
        if (auto st = exact(scratch.size()); !st) return st;
        return inner_->execute_out_of_place_with_scratch(input, output, scratch);
    }
    std::uint64_t length() const override { return inner_->length(); }
    std::uint64_t scratch_length() const override { return inner_->scratch_length(); }
    // As a composite names its inner, without this helper's namespace.
    std::string describe() const override { return "ExactScratch"; }

private:
    Status exact(std::size_t got) const {
        if (got != inner_->scratch_length())
            return std::unexpected(DctError::invalid_scratch_size(inner_->scratch_length(), got));
        return {};
    }

    ExecutorHandle<T> inner_;
};

template <class T>
ExecutorHandle<T> exact_scratch(ExecutorHandle<T> inner) {
    return std::make_shared<const ExactScratch<T>>(std::move(inner));
}

// Wraps an executor; the call number `fail_at` (0-based, counting both
// with-scratch operations) returns `error` instead of running.
template <class T>
class FailingExecutor final : public DctExecutor<T> {
public:
    FailingExecutor(ExecutorHandle<T> inner, int fail_at, DctError error)
        : inner_(std::move(inner)), fail_at_(fail_at), error_(std::move(error)) {}

    Status execute_with_scratch(std::span<T> buffer, std::span<T> scratch) const override {
        if (calls_++ == fail_at_) return std::unexpected(error_);
        return inner_->execute_with_scratch(buffer, scratch);
    }
    Status execute_out_of_place_with_scratch(std::span<const T> input, std::span<T> output,
                                             std::span<T> scratch) const override {
        if (calls_++ == fail_at_) return std::unexpected(error_);
        return inner_->execute_out_of_place_with_scratch(input, output, scratch);
    }
    std::uint64_t length() const override { return inner_->length(); }
    std::uint64_t scratch_length() const override { return inner_->scratch_length(); }

private:
    ExecutorHandle<T> inner_;
    int fail_at_;
    DctError error_;
    mutable std::atomic<int> calls_{0};
};

template <class T>
ExecutorHandle<T> failing(ExecutorHandle<T> inner, int fail_at, DctError error) {
    return std::make_shared<const FailingExecutor<T>>(std::move(inner), fail_at, std::move(error));
}

}  // namespace kelto::test
