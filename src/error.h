// The single error type of the transform library and the result alias every
// fallible operation returns.
#pragma once

#include <cstdint>
#include <expected>
#include <string>
#include <utility>

namespace kelto {

enum class DctErrorKind : std::uint8_t {
    OutOfMemory = 0,
    CantCreateUnderlyingFft = 1,
    InvalidSizeMultiplier = 2,
    SizeOverflow = 3,
    FftError = 4,
    ZeroSizedDct = 5,
    ScratchBufferIsTooSmall = 6,
    InvalidScratchSize = 7,
    OutOfPlaceSizeDoesntMatch = 8,
    MinimumPoints = 9,
    OnlyEvenTransform = 10,
};

// Counts are element counts, whatever the rendered text says.
struct DctError {
    DctErrorKind kind;
    std::uint64_t first = 0;   // first numeric payload field, in declared order
    std::uint64_t second = 0;  // second numeric payload field
    std::string text;          // engine text, or the transform name of MinimumPoints

    static DctError out_of_memory(std::uint64_t count) { return {DctErrorKind::OutOfMemory, count, 0, {}}; }
    static DctError cant_create_underlying_fft(std::string msg) {
        return {DctErrorKind::CantCreateUnderlyingFft, 0, 0, std::move(msg)};
    }
    static DctError invalid_size_multiplier(std::uint64_t buffer_len, std::uint64_t length) {
        return {DctErrorKind::InvalidSizeMultiplier, buffer_len, length, {}};
    }
    static DctError size_overflow(std::uint64_t a, std::uint64_t b) { return {DctErrorKind::SizeOverflow, a, b, {}}; }
    static DctError fft_error(std::string msg) { return {DctErrorKind::FftError, 0, 0, std::move(msg)}; }
    static DctError zero_sized_dct() { return {DctErrorKind::ZeroSizedDct, 0, 0, {}}; }
    static DctError scratch_buffer_is_too_small(std::uint64_t required, std::uint64_t given) {
        return {DctErrorKind::ScratchBufferIsTooSmall, required, given, {}};
    }
    static DctError invalid_scratch_size(std::uint64_t required, std::uint64_t given) {
        return {DctErrorKind::InvalidScratchSize, required, given, {}};
    }
    static DctError out_of_place_size_doesnt_match(std::uint64_t input, std::uint64_t output) {
        return {DctErrorKind::OutOfPlaceSizeDoesntMatch, input, output, {}};
    }
    static DctError minimum_points(std::uint64_t minimum, std::string name) {
        return {DctErrorKind::MinimumPoints, minimum, 0, std::move(name)};
    }
    static DctError only_even_transform(std::uint64_t length) {
        return {DctErrorKind::OnlyEvenTransform, length, 0, {}};
    }

    bool operator==(const DctError&) const = default;
};

template <class V>
using DctResult = std::expected<V, DctError>;

// Result of an execution: nothing or an error.
using Status = DctResult<void>;

// The user-facing message text of an error.
std::string dct_error_message(const DctError& error);

// Variant name with its payload, as it appears inside internal-stop messages.
std::string dct_error_debug(const DctError& error);

// A planning failure of the FFT engine, re-expressed as a run-time FFT failure
// carrying the same text.
DctError fft_error_to_underlying(DctError error);

}  // namespace kelto
