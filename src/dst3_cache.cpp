// The DST-III cells: one function-local static per (length, precision). These
// lengths have no vectorised twins, so no initialiser tests the processor.
#include "dst3_cache.h"

#include <memory>
#include <string>

#include "error.h"
#include "panic.h"
#include "pending.h"
#include "planner.h"

namespace kelto {

namespace {

// Lengths whose fixed-length executor is not built yet get the FFT-based
// DST-III. A cell cannot report an error, so a failure here is an internal stop.
template <class T, std::uint64_t N>
ExecutorHandle<T> init_dst3_via_fft() {
    auto plan = plan_pending_via_fft<T>(TransformKind::Dst3, N);
    if (!plan) panic("building the DST-III executor of length " + std::to_string(N) + " failed: " +
                     dct_error_debug(plan.error()));
    return std::move(*plan);
}

// One cell per (T, initialiser): the function-local static is the cell.
template <class T, ExecutorHandle<T> (*Init)()>
const ExecutorHandle<T>& cell() {
    static const ExecutorHandle<T> handle = Init();
    return handle;
}

}  // namespace

bool is_dst3_cached_length(std::uint64_t n) {
    return n == 2 || n == 3 || n == 4 || n == 5 || n == 8 || n == 16;
}

template <class T>
std::optional<ExecutorHandle<T>> dst3_cached(std::uint64_t n) {
    switch (n) {
        case 2: return cell<T, init_dst3_via_fft<T, 2>>();
        case 3: return cell<T, init_dst3_via_fft<T, 3>>();
        case 4: return cell<T, init_dst3_via_fft<T, 4>>();
        case 5: return cell<T, init_dst3_via_fft<T, 5>>();
        case 8: return cell<T, init_dst3_via_fft<T, 8>>();
        case 16: return cell<T, init_dst3_via_fft<T, 16>>();
        default: return std::nullopt;
    }
}

template std::optional<ExecutorHandle<float>> dst3_cached<float>(std::uint64_t n);
template std::optional<ExecutorHandle<double>> dst3_cached<double>(std::uint64_t n);

}  // namespace kelto
