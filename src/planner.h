// The planners: for a kind, a precision and a length, build the executor tree.
// The planners live in src/plan_*.cpp (the FFT-based kinds together in
// plan_fft_kinds.cpp, DST-IV, MDCT and IMDCT in plan_lapped.cpp) and are
// instantiated for float and double.
#pragma once

#include <cstdint>

#include "error.h"
#include "executor.h"

namespace kelto {

enum class TransformKind : std::uint8_t {
    Dct1 = 0,
    Dst1 = 1,
    Dct2 = 2,
    Dct3 = 3,
    Dct4 = 4,
    Dst2 = 5,
    Dst3 = 6,
    Dst4 = 7,
    Dct5 = 8,
    Dst5 = 9,
    Dct6 = 10,
    Dst6 = 11,
    Dct7 = 12,
    Dst7 = 13,
    Dct8 = 14,
    Dst8 = 15,
};

enum class Scaling : std::uint8_t { None = 0, Scale = 1, Ortho = 2 };

template <class T>
using PlanResult = DctResult<ExecutorHandle<T>>;

// The planner of the kind, then the normalisation wrapper.
template <class T>
PlanResult<T> plan_kind(TransformKind kind, std::uint64_t n, Scaling scaling);

// Takes `inner` by ownership; "none" returns it unwrapped.
template <class T>
PlanResult<T> wrap_scaling(ExecutorHandle<T> inner, TransformKind kind, Scaling scaling);

template <class T> PlanResult<T> plan_dct1(std::uint64_t n);
template <class T> PlanResult<T> plan_dst1(std::uint64_t n);
template <class T> PlanResult<T> plan_dct2(std::uint64_t n);
template <class T> PlanResult<T> plan_dct3(std::uint64_t n);
template <class T> PlanResult<T> plan_dct4(std::uint64_t n);
template <class T> PlanResult<T> plan_dst2(std::uint64_t n);
template <class T> PlanResult<T> plan_dst3(std::uint64_t n);
template <class T> PlanResult<T> plan_dst4(std::uint64_t n);
template <class T> PlanResult<T> plan_dct5(std::uint64_t n);
template <class T> PlanResult<T> plan_dst5(std::uint64_t n);
template <class T> PlanResult<T> plan_dct6(std::uint64_t n);
template <class T> PlanResult<T> plan_dst6(std::uint64_t n);
template <class T> PlanResult<T> plan_dct7(std::uint64_t n);
template <class T> PlanResult<T> plan_dst7(std::uint64_t n);
template <class T> PlanResult<T> plan_dct8(std::uint64_t n);
template <class T> PlanResult<T> plan_dst8(std::uint64_t n);
template <class T> PlanResult<T> plan_mdct(std::uint64_t n);
template <class T> PlanResult<T> plan_imdct(std::uint64_t n);

}  // namespace kelto
