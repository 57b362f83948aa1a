// Whether this test binary runs under AddressSanitizer, whose shadow memory
// takes terabytes of address space: tests that cap the address space cannot
// run there and skip themselves.
#pragma once

#if defined(__SANITIZE_ADDRESS__)
#define KELTO_TEST_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KELTO_TEST_ASAN 1
#endif
#endif
#ifndef KELTO_TEST_ASAN
#define KELTO_TEST_ASAN 0
#endif

namespace kelto::test {

inline constexpr bool kUnderAsan = KELTO_TEST_ASAN != 0;
inline constexpr const char* kAsanCapReason =
    "AddressSanitizer reserves more address space than a capped process has";

}  // namespace kelto::test
