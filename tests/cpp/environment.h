// What a test may need to know of where it runs: under AddressSanitizer,
// whose shadow memory takes terabytes of address space (tests that cap the
// address space cannot run there), or on an emulated CPU, where long
// computations take minutes.
#pragma once

#include <cstdio>
#include <cstring>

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

// User-mode QEMU runs the test binary inside its own process, whose name the
// kernel still reports.
inline bool under_emulator() {
    static const bool emulated = [] {
        std::FILE* f = std::fopen("/proc/self/comm", "r");
        if (f == nullptr) return false;
        char name[64] = {};
        const bool ok = std::fgets(name, sizeof name, f) != nullptr;
        std::fclose(f);
        return ok && std::strncmp(name, "qemu-", 5) == 0;
    }();
    return emulated;
}

}  // namespace kelto::test
