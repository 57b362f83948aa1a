// Planners of the kinds whose algorithms are not built yet.
#include "planner.h"

namespace kelto {

namespace {
// Every planner in this file fails the same way, with an underlying-FFT error whose text is the
// kind's name followed by a fixed phrase.
template <class T>
PlanResult<T> unavailable(const char* name) {
    return std::unexpected(DctError::cant_create_underlying_fft(std::string(name) + " is not available yet"));
}
}  // namespace

// Defines a planner that ignores its length and returns that error, then instantiates it for float
// and double.
#define KELTO_UNAVAILABLE(fn, name)                                             \
    template <class T>                                                          \
    PlanResult<T> fn(std::uint64_t) {                                           \
        return unavailable<T>(name);                                            \
    }                                                                           \
    template PlanResult<float> fn<float>(std::uint64_t);                        \
    template PlanResult<double> fn<double>(std::uint64_t);

KELTO_UNAVAILABLE(plan_dst2, "DST-II")
KELTO_UNAVAILABLE(plan_dst4, "DST-IV")
KELTO_UNAVAILABLE(plan_mdct, "MDCT")
KELTO_UNAVAILABLE(plan_imdct, "IMDCT")

}  // namespace kelto
