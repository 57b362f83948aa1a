// The largest transform the public entry points plan: a plan whose single
// buffer of N samples would not fit in a quarter of the machine's physical
// memory can never run, while building its tables level by level could
// exhaust the memory before any one allocation fails.
#pragma once

#include <cstdint>

#include "error.h"

namespace kelto {

// Success, or the error for a length too large to plan: `SizeOverflow` when
// 32N (a bound on every length and scratch size any kind derives from N)
// overflows 64 bits, `OutOfMemory(N)` otherwise.
template <class T>
Status check_plannable_length(std::uint64_t n);

}  // namespace kelto
