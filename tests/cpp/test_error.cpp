/*
 * Checks that each library error value renders a fixed display text and debug text, that a
 * planning failure converts to a run-time FFT error with the same text, that assert_eq throws a
 * Panic naming both values, and that AlignedBuffer reports impossible sizes as errors while
 * handing out zeroed, 32-byte-aligned storage.
 */
#include <gtest/gtest.h>

#include "error.h"
#include "panic.h"

using kelto::DctError;

TEST(DctErrorMessage, EveryVariantRendersItsText) {
    // Each case pairs a constructed error with its expected display text and debug text.
    struct Case {
        DctError error;
        const char* message;
        const char* debug;
    };
    // The debug form quotes string payloads and escapes the quotes inside them, as the FftError
    // case shows.
    const Case cases[] = {
        {DctError::out_of_memory(12), "Cannot allocate 12 bytes to vector", "OutOfMemory(12)"},
        {DctError::cant_create_underlying_fft("engine said no"), "engine said no",
         "CantCreateUnderlyingFft(\"engine said no\")"},
        {DctError::invalid_size_multiplier(10, 4),
         "Size 10 is assumed to be multiplier of 4 to execute many DFT, but it wasn't", "InvalidSizeMultiplier(10, 4)"},
        {DctError::size_overflow(18446744073709551615ull, 2),
         "Transform size calculation overflowed for 18446744073709551615 and 2",
         "SizeOverflow(18446744073709551615, 2)"},
        {DctError::fft_error("bad \"plan\""), "Underlying fft error bad \"plan\"", "FftError(\"bad \\\"plan\\\"\")"},
        {DctError::zero_sized_dct(), "Zero sized DCT is not allowed", "ZeroSizedDct"},
        {DctError::scratch_buffer_is_too_small(12, 11), "Scratch is expected to be at least 12 bytes, but was 11",
         "ScratchBufferIsTooSmall(12, 11)"},
        // Element counts, not bytes, whatever the text says.
        {DctError::invalid_scratch_size(12, 11), "Scratch is expected to be at least 12 bytes, but was 11",
         "InvalidScratchSize(12, 11)"},
        {DctError::out_of_place_size_doesnt_match(8, 4), "Input and output sizes doesn't match 8 vs 4",
         "OutOfPlaceSizeDoesntMatch(8, 4)"},
        // The name comes first in the text although the minimum is the first field.
        {DctError::minimum_points(2, "DCT-I"), "DCT-I requires at least 2 points", "MinimumPoints(2, \"DCT-I\")"},
        {DctError::only_even_transform(7), "Transform function must have even length, but received 7",
         "OnlyEvenTransform(7)"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(kelto::dct_error_message(c.error), c.message);
        EXPECT_EQ(kelto::dct_error_debug(c.error), c.debug);
    }
}

TEST(DctErrorMessage, PlanningFailureBecomesRunTimeFailureWithSameText) {
    // Only the kind changes; the message survives the conversion.
    DctError e = kelto::fft_error_to_underlying(DctError::cant_create_underlying_fft("too long"));
    EXPECT_EQ(e, DctError::fft_error("too long"));
    EXPECT_EQ(kelto::dct_error_message(e), "Underlying fft error too long");
}

TEST(Panic, AssertEqReportsBothValues) {
    EXPECT_NO_THROW(kelto::assert_eq(3, 3, "same"));
    try {
        kelto::assert_eq(3, 4, "sizes differ");
        // Reached only if no Panic was thrown.
        FAIL();
    } catch (const kelto::Panic& p) {
        const std::string what = p.what();
        EXPECT_NE(what.find("sizes differ"), std::string::npos);
        // Both compared values must appear in the text.
        EXPECT_NE(what.find("3"), std::string::npos);
        EXPECT_NE(what.find("4"), std::string::npos);
    }
}

#include "aligned_buffer.h"

TEST(AlignedBuffer, ImpossibleSizesAreOutOfMemoryNotACrash) {
    // At 4 bytes per float, each count needs more than PTRDIFF_MAX bytes; e.g. PTRDIFF_MAX / 4 + 1
    // elements does. The error carries the element count.
    for (std::uint64_t count : {std::uint64_t{SIZE_MAX / 4 - 1}, std::uint64_t{SIZE_MAX / 4}, static_cast<std::uint64_t>(PTRDIFF_MAX) / 4 + 1,
                                std::uint64_t{~0ull}}) {
        auto b = kelto::AlignedBuffer<float>::zeroed(count);
        ASSERT_FALSE(b.has_value());
        EXPECT_EQ(b.error(), DctError::out_of_memory(count));
    }
    auto ok = kelto::AlignedBuffer<double>::zeroed(5);
    ASSERT_TRUE(ok.has_value());
    // The storage starts on a 32-byte boundary and every element starts at zero.
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(ok->data()) % 32, 0u);
    for (double v : *ok) EXPECT_EQ(v, 0.0);
}

TEST(DctErrorMessage, DebugTextEscapesControlCharacters) {
    // The length argument keeps the bytes after the NUL, and NUL, 0x01 and 0x7f must appear
    // escaped in the debug text.
    const std::string text("a\0b\x01\x7f", 5);
    EXPECT_EQ(kelto::dct_error_debug(DctError::fft_error(text)), "FftError(\"a\\0b\\u{1}\\u{7f}\")");
}
