/*
 * Turns a DctError into two text forms: a readable message for display, and a debug form that
 * names the kind with its fields and quotes and escapes text fields. It also holds the panic path,
 * where panic throws Panic and assert_eq raises it with both values when two counts differ.
 */
#include "error.h"

#include "panic.h"

namespace kelto {

namespace {

std::string num(std::uint64_t v) { return std::to_string(v); }

std::string quoted(const std::string& s) {
    std::string out = "\"";
    for (char c : s) {
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            case '\0': out += "\\0"; break;
            default:
                if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) {
                    static const char* const hex = "0123456789abcdef";
                    const unsigned v = static_cast<unsigned char>(c);
                    out += "\\u{";
                    // The high digit is written only when v is 16 or more, so no leading zero
                    // appears.
                    if (v >= 16) out += hex[v >> 4];
                    out += hex[v & 15];
                    out += '}';
                } else {
                    out += c;
                }
        }
    }
    return out + "\"";
}

}  // namespace

std::string dct_error_message(const DctError& e) {
    switch (e.kind) {
        // Each kind reads only the fields its text names, and numbers are printed in decimal.
        case DctErrorKind::OutOfMemory: return "Cannot allocate " + num(e.first) + " bytes to vector";
        case DctErrorKind::CantCreateUnderlyingFft: return e.text;
        case DctErrorKind::InvalidSizeMultiplier:
            return "Size " + num(e.first) + " is assumed to be multiplier of " + num(e.second) +
                   " to execute many DFT, but it wasn't";
        case DctErrorKind::SizeOverflow:
            return "Transform size calculation overflowed for " + num(e.first) + " and " + num(e.second);
        case DctErrorKind::FftError: return "Underlying fft error " + e.text;
        case DctErrorKind::ZeroSizedDct: return "Zero sized DCT is not allowed";
        case DctErrorKind::ScratchBufferIsTooSmall:
        // Both scratch kinds share one text, so only the debug form tells them apart.
        case DctErrorKind::InvalidScratchSize:
            return "Scratch is expected to be at least " + num(e.first) + " bytes, but was " + num(e.second);
        case DctErrorKind::OutOfPlaceSizeDoesntMatch:
            return "Input and output sizes doesn't match " + num(e.first) + " vs " + num(e.second);
        case DctErrorKind::MinimumPoints: return e.text + " requires at least " + num(e.first) + " points";
        case DctErrorKind::OnlyEvenTransform:
            return "Transform function must have even length, but received " + num(e.first);
    }
    // Reached only for a kind value outside the listed enumerators, and then gives an empty
    // string.
    return {};
}

std::string dct_error_debug(const DctError& e) {
    // Formats Name(first, second) for the kinds that carry two numbers.
    auto two = [&](const char* name) { return std::string(name) + "(" + num(e.first) + ", " + num(e.second) + ")"; };
    switch (e.kind) {
        case DctErrorKind::OutOfMemory: return "OutOfMemory(" + num(e.first) + ")";
        case DctErrorKind::CantCreateUnderlyingFft: return "CantCreateUnderlyingFft(" + quoted(e.text) + ")";
        case DctErrorKind::InvalidSizeMultiplier: return two("InvalidSizeMultiplier");
        case DctErrorKind::SizeOverflow: return two("SizeOverflow");
        case DctErrorKind::FftError: return "FftError(" + quoted(e.text) + ")";
        case DctErrorKind::ZeroSizedDct: return "ZeroSizedDct";
        case DctErrorKind::ScratchBufferIsTooSmall: return two("ScratchBufferIsTooSmall");
        case DctErrorKind::InvalidScratchSize: return two("InvalidScratchSize");
        case DctErrorKind::OutOfPlaceSizeDoesntMatch: return two("OutOfPlaceSizeDoesntMatch");
        // The number comes before the quoted text here, the reverse of the readable message, where
        // the text leads.
        case DctErrorKind::MinimumPoints: return "MinimumPoints(" + num(e.first) + ", " + quoted(e.text) + ")";
        case DctErrorKind::OnlyEvenTransform: return "OnlyEvenTransform(" + num(e.first) + ")";
    }
    return {};
}

// The full readable message of error becomes the text of an FftError, so its message reads
// "Underlying fft error " followed by the original message.
DctError fft_error_to_underlying(DctError error) { return DctError::fft_error(dct_error_message(error)); }

// Every failure reported through panic surfaces as a thrown Panic that carries message.
void panic(const std::string& message) { throw Panic(message); }

void assert_eq(std::uint64_t left, std::uint64_t right, const char* message) {
    // For example, assert_eq(3, 4, "len") throws with "assertion `left == right` failed: len"
    // followed by "left: 3" and "right: 4" on their own lines. Equal values return without effect.
    if (left != right) {
        panic(std::string("assertion `left == right` failed: ") + message + "\n  left: " + num(left) +
              "\n right: " + num(right));
    }
}

}  // namespace kelto
