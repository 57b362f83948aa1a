// Processor feature probe: CPUID for the instruction sets, XGETBV for the
// operating system's saving of the XMM and YMM register state.
#include "cpu_features.h"

#include <cpuid.h>

#include <atomic>
#include <cstdint>

namespace kelto {
namespace {

struct CpuFlags {
    bool avx_fma = false;
    bool avx2_fma = false;
};

// XCR0 through the raw opcode, so no XSAVE target attribute is needed; only
// executed once OSXSAVE says the instruction is enabled.
std::uint64_t read_xcr0() {
    std::uint32_t eax = 0;
    std::uint32_t edx = 0;
    __asm__ volatile(".byte 0x0f, 0x01, 0xd0" : "=a"(eax), "=d"(edx) : "c"(0));
    return (static_cast<std::uint64_t>(edx) << 32) | eax;
}

CpuFlags probe() {
    CpuFlags flags;
    unsigned int eax = 0, ebx = 0, ecx = 0, edx = 0;
    if (__get_cpuid(0, &eax, &ebx, &ecx, &edx) == 0) return flags;
    const unsigned int max_leaf = eax;
    if (max_leaf < 1) return flags;
    __cpuid(1, eax, ebx, ecx, edx);
    const bool fma = (ecx >> 12) & 1u;
    const bool osxsave = (ecx >> 27) & 1u;
    const bool avx = (ecx >> 28) & 1u;
    if (!fma || !osxsave || !avx) return flags;
    // Bits 1 and 2: the OS saves XMM and YMM state across context switches.
    if ((read_xcr0() & 0x6u) != 0x6u) return flags;
    flags.avx_fma = true;
    if (max_leaf >= 7) {
        __cpuid_count(7, 0, eax, ebx, ecx, edx);
        flags.avx2_fma = (ebx >> 5) & 1u;
    }
    return flags;
}

const CpuFlags& flags() {
    static const CpuFlags cell = probe();
    return cell;
}

std::atomic<bool> portable_forced{false};

}  // namespace

bool cpu_has_avx2_fma() { return flags().avx2_fma && !portable_forced.load(std::memory_order_relaxed); }

bool cpu_has_avx_fma() { return flags().avx_fma && !portable_forced.load(std::memory_order_relaxed); }

void force_portable_isa() { portable_forced.store(true, std::memory_order_relaxed); }

}  // namespace kelto
