// Process-wide cells of the fixed-length DST-III executors of lengths 2, 3, 4,
// 5, 8 and 16: one per (length, precision), built on first request and shared.
#pragma once

#include <cstdint>
#include <optional>

#include "executor.h"

namespace kelto {

bool is_dst3_cached_length(std::uint64_t n);

// A new reference to the executor of the cell of length n (built on first
// use), or nothing when n has no cell.
template <class T>
std::optional<ExecutorHandle<T>> dst3_cached(std::uint64_t n);

}  // namespace kelto
