// Transform kinds by name, as the Python module and the command-line tools
// accept them: "dct1" ... "dct8" and "dst1" ... "dst8" in any case, with an
// optional '+' and leading zeros before the type number, the aliases "type2"
// and "type4", and the lapped transforms "mdct" and "imdct". One set of rules
// and one set of error texts for every caller.
#pragma once

#include <cstdint>
#include <expected>
#include <string>
#include <string_view>

#include "planner.h"

namespace kelto {

// One of the sixteen kinds of `plan_kind`, or a lapped transform with its own
// planner (which maps N values to 2N or back and takes no normalisation).
struct NamedKind {
    enum class Family : std::uint8_t { Plain, Mdct, Imdct };
    Family family = Family::Plain;
    TransformKind kind = TransformKind::Dct2;  // meaningful for Family::Plain only

    bool lapped() const { return family != Family::Plain; }
};

// The kind a name stands for, or the message that says why it names none.
std::expected<NamedKind, std::string> parse_kind_name(std::string_view text);

// "dct1" ... "dct8", "dst1" ... "dst8", "mdct" or "imdct", whatever alias
// the kind was parsed from.
const char* kind_name(const NamedKind& kind);

// Lower case of the ASCII letters only; other bytes (UTF-8 included) stay.
std::string ascii_lower(std::string_view text);

// The plan for a named kind; `scaling` is ignored for the lapped transforms.
template <class T>
PlanResult<T> plan_named_kind(const NamedKind& kind, std::uint64_t n, Scaling scaling) {
    switch (kind.family) {
        case NamedKind::Family::Mdct: return plan_mdct<T>(n);
        case NamedKind::Family::Imdct: return plan_imdct<T>(n);
        case NamedKind::Family::Plain: break;
    }
    return plan_kind<T>(kind.kind, n, scaling);
}

}  // namespace kelto
