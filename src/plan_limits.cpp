/*
 * Caps a transform length by two tests: 32N must fit in 64 bits, and N samples of T must fit in a
 * quarter of the physical memory. The physical memory size is read once through sysconf.
 */
#include "plan_limits.h"

#include <unistd.h>

#include "checked.h"

namespace kelto {

namespace {

std::uint64_t physical_memory_bytes() {
    static const std::uint64_t bytes = [] {
        const long pages = sysconf(_SC_PHYS_PAGES);
        const long page_size = sysconf(_SC_PAGESIZE);
        if (pages <= 0 || page_size <= 0) return std::uint64_t{1} << 62;  // unknown: no limit in practice
        const auto total = checked_mul(static_cast<std::uint64_t>(pages), static_cast<std::uint64_t>(page_size));
        return total ? *total : ~std::uint64_t{0};
    }();
    return bytes;
}

}  // namespace

template <class T>
Status check_plannable_length(std::uint64_t n) {
    if (!checked_mul(n, 32)) return std::unexpected(DctError::size_overflow(n, 32));
    // With 16 GiB of memory, doubles allow up to 2^34 / 4 / 8 = 2^29 samples and floats allow
    // 2^30.
    if (n > physical_memory_bytes() / 4 / sizeof(T)) return std::unexpected(DctError::out_of_memory(n));
    return {};
}

template Status check_plannable_length<float>(std::uint64_t);
template Status check_plannable_length<double>(std::uint64_t);

}  // namespace kelto
