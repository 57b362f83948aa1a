// FFT stand-ins for the FFT-based executors: objects that report any length
// and scratch without being planned, and wrappers around a real engine FFT
// that report a scratch of their own, insist on receiving exactly that much,
// and fail on a chosen call.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <utility>

#include "error.h"
#include "fft_engine.h"

namespace kelto::test {

// Reports whatever length and scratch it is built with but never transforms: every call fails with
// an FFT error, so an executor built on it is tested only on the sizes it reads from it.
template <class T>
class FakeRealFft final : public RealToComplexFft<T> {
public:
    FakeRealFft(std::uint64_t n, std::uint64_t scratch) : n_(n), scratch_(scratch) {}
    // The spans are ignored and not even checked against the reported sizes.
    Status execute_with_scratch(std::span<const T>, std::span<Complex<T>>, std::span<Complex<T>>) const override {
        return std::unexpected(DctError::fft_error("fake real FFT"));
    }
    std::uint64_t length() const override { return n_; }
    std::uint64_t scratch_length() const override { return scratch_; }

private:
    std::uint64_t n_;
    std::uint64_t scratch_;
};

// Like FakeRealFft, but also reports the direction it is given.
template <class T>
class FakeComplexFft final : public ComplexFft<T> {
public:
    FakeComplexFft(std::uint64_t n, Direction d, std::uint64_t scratch) : n_(n), d_(d), scratch_(scratch) {}
    Status execute_with_scratch(std::span<Complex<T>>, std::span<Complex<T>>) const override {
        return std::unexpected(DctError::fft_error("fake complex FFT"));
    }
    Direction direction() const override { return d_; }
    std::uint64_t length() const override { return n_; }
    std::uint64_t scratch_length() const override { return scratch_; }

private:
    std::uint64_t n_;
    Direction d_;
    std::uint64_t scratch_;
};

// For example, got 3 and want 4 give "FFT scratch of 3 complex values, expected 4".
inline Status wrong_scratch(std::size_t got, std::uint64_t want) {
    return std::unexpected(DctError::fft_error("FFT scratch of " + std::to_string(got) + " complex values, expected " +
                                               std::to_string(want)));
}

// Call number `fail_at` (0-based) returns `error`; -1 never fails.
template <class T>
class WrappedRealFft final : public RealToComplexFft<T> {
public:
    WrappedRealFft(RealToComplexFftHandle<T> inner, std::uint64_t scratch, int fail_at = -1, DctError error = {})
        : inner_(std::move(inner)), scratch_(scratch), fail_at_(fail_at), error_(std::move(error)) {}
    Status execute_with_scratch(std::span<const T> input, std::span<Complex<T>> output,
                                std::span<Complex<T>> scratch) const override {
        // The scratch is checked before the call is counted, so a call with the wrong scratch size
        // uses up no call number.
        if (scratch.size() != scratch_) return wrong_scratch(scratch.size(), scratch_);
        // The post-increment compares the count before this call. With fail_at 1, the second
        // correctly sized call returns `error` without reaching the inner. Since the count starts
        // at 0, -1 never matches.
        if (calls_++ == fail_at_) return std::unexpected(error_);
        // The checked scratch is not passed on: the inner always receives an empty span.
        return inner_->execute_with_scratch(input, output, {});
    }
    std::uint64_t length() const override { return inner_->length(); }
    std::uint64_t scratch_length() const override { return scratch_; }

private:
    RealToComplexFftHandle<T> inner_;
    std::uint64_t scratch_;
    int fail_at_;
    DctError error_;
    // It is mutable so the const execute can count, and atomic so concurrent calls each take a
    // distinct number.
    mutable std::atomic<int> calls_{0};
};

template <class T>
class WrappedComplexFft final : public ComplexFft<T> {
public:
    WrappedComplexFft(ComplexFftHandle<T> inner, std::uint64_t scratch, int fail_at = -1, DctError error = {})
        : inner_(std::move(inner)), scratch_(scratch), fail_at_(fail_at), error_(std::move(error)) {}
    Status execute_with_scratch(std::span<Complex<T>> buffer, std::span<Complex<T>> scratch) const override {
        if (scratch.size() != scratch_) return wrong_scratch(scratch.size(), scratch_);
        if (calls_++ == fail_at_) return std::unexpected(error_);
        // As in WrappedRealFft, the inner gets an empty scratch whatever this wrapper was handed.
        return inner_->execute_with_scratch(buffer, {});
    }
    Direction direction() const override { return inner_->direction(); }
    std::uint64_t length() const override { return inner_->length(); }
    std::uint64_t scratch_length() const override { return scratch_; }

private:
    ComplexFftHandle<T> inner_;
    std::uint64_t scratch_;
    int fail_at_;
    DctError error_;
    // It is mutable and atomic for the same reason as in WrappedRealFft.
    mutable std::atomic<int> calls_{0};
};

}  // namespace kelto::test
