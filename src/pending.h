// The one place where planner branches whose algorithm is not built yet fall
// back to the FFT-based executor of their kind. Every such branch calls this
// function, so finding its callers lists what is still missing.
#pragma once

#include <cstdint>

#include "planner.h"

namespace kelto {

template <class T>
PlanResult<T> plan_pending_via_fft(TransformKind kind, std::uint64_t n);

}  // namespace kelto
