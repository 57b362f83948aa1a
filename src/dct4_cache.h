// Process-wide cells of the fixed-length DCT-IV executors: one per (length,
// precision), built on first request and shared by every plan afterwards.
#pragma once

#include <cstdint>
#include <optional>

#include "executor.h"

namespace kelto {

// True for the 28 lengths the DCT-IV planner takes from its cache.
bool is_dct4_cached_length(std::uint64_t n);

// A new reference to the executor of the cell of length n (built on first
// use), or nothing when n has no cell.
template <class T>
std::optional<ExecutorHandle<T>> dct4_cached(std::uint64_t n);

}  // namespace kelto
