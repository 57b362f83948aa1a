// Argument parsing shared by kelto_plan and kelto_bench: dtype and scaling
// names as the Python module accepts them, and lists of lengths. Kind names
// are the library's (kind_names.h).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cpu_features.h"
#include "kind_names.h"
#include "planner.h"

namespace kelto::tools {

enum class Dtype { F32, F64 };

inline const char* dtype_name(Dtype d) { return d == Dtype::F32 ? "f32" : "f64"; }

// As the module: "f32", "float32", "f64", "float64", case as written.
inline std::optional<Dtype> parse_dtype(std::string_view text) {
    if (text == "f32" || text == "float32") return Dtype::F32;
    if (text == "f64" || text == "float64") return Dtype::F64;
    return std::nullopt;
}

inline std::optional<Scaling> parse_scaling(std::string_view text) {
    const std::string low = ascii_lower(text);
    if (low == "none") return Scaling::None;
    if (low == "scale") return Scaling::Scale;
    if (low == "ortho") return Scaling::Ortho;
    return std::nullopt;
}

// "--isa native" plans for this processor (the default); "--isa portable" plans
// as on a processor without AVX2 and FMA, so the two paths can be compared on
// one machine. Applied before the first plan.
inline bool apply_isa(std::string_view text) {
    if (text == "native") return true;
    if (text != "portable") return false;
    force_portable_isa();
    return true;
}

inline constexpr const char* kIsaUsage =
    "  --isa ISA        native (default): plan for this processor; portable: plan\n"
    "                   as on a processor without AVX2 and FMA\n";

// A decimal length without sign, whitespace or overflow.
inline std::optional<std::uint64_t> parse_length(std::string_view text) {
    if (text.empty()) return std::nullopt;
    std::uint64_t v = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        const std::uint64_t d = static_cast<std::uint64_t>(c - '0');
        if (v > (UINT64_MAX - d) / 10) return std::nullopt;
        v = v * 10 + d;
    }
    return v;
}

// Splits "a,b,c" into its items (empty items included, so they are reported).
inline std::vector<std::string> split_commas(std::string_view text) {
    std::vector<std::string> items;
    std::size_t start = 0;
    while (true) {
        const std::size_t comma = text.find(',', start);
        items.emplace_back(text.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start));
        if (comma == std::string_view::npos) break;
        start = comma + 1;
    }
    return items;
}

// "20-37,48,64": single lengths and inclusive ranges, in the order given.
inline std::optional<std::vector<std::uint64_t>> parse_length_list(std::string_view text) {
    std::vector<std::uint64_t> out;
    for (const std::string& item : split_commas(text)) {
        const std::size_t dash = item.find('-');
        if (dash == std::string::npos) {
            auto n = parse_length(item);
            if (!n) return std::nullopt;
            out.push_back(*n);
            continue;
        }
        auto lo = parse_length(std::string_view(item).substr(0, dash));
        auto hi = parse_length(std::string_view(item).substr(dash + 1));
        if (!lo || !hi || *lo > *hi || *hi - *lo >= 1'000'000) return std::nullopt;
        for (std::uint64_t n = *lo; n <= *hi; ++n) out.push_back(n);
    }
    return out;
}

}  // namespace kelto::tools
