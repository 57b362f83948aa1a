// Argument parsing shared by kelto_plan and kelto_bench: kind, dtype and
// scaling names as the Python module accepts them, lists of lengths, and the
// planner entry point that serves a parsed kind.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "planner.h"

namespace kelto::tools {

// One of the sixteen kinds through `plan_kind`, or one of the lapped
// transforms with their own planners.
struct KindChoice {
    enum class Family { Plain, Mdct, Imdct };
    Family family = Family::Plain;
    TransformKind kind = TransformKind::Dct2;

    // "dct1" ... "dct8", "dst1" ... "dst8", "mdct", "imdct": whatever alias
    // the user typed, the tools print this name.
    std::string name() const {
        if (family == Family::Mdct) return "mdct";
        if (family == Family::Imdct) return "imdct";
        static const char* const names[] = {"dct1", "dst1", "dct2", "dct3", "dct4", "dst2", "dst3", "dst4",
                                            "dct5", "dst5", "dct6", "dst6", "dct7", "dst7", "dct8", "dst8"};
        return names[static_cast<unsigned>(kind)];
    }
};

inline std::string ascii_lower(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

// The module's kind names, case-insensitive: "type2", "type4", "mdct",
// "imdct", and "dct"/"dst" followed by an optional '+' and a type number 1-8.
// On failure `error` holds the module's message.
inline std::optional<KindChoice> parse_kind(std::string_view text, std::string& error) {
    const std::string low = ascii_lower(text);
    KindChoice out;
    if (low == "mdct") {
        out.family = KindChoice::Family::Mdct;
        return out;
    }
    if (low == "imdct") {
        out.family = KindChoice::Family::Imdct;
        return out;
    }
    if (low == "type2" || low == "type4") {
        out.kind = low == "type2" ? TransformKind::Dct2 : TransformKind::Dct4;
        return out;
    }
    const bool is_dct = low.starts_with("dct");
    if (low.size() < 3 || (!is_dct && !low.starts_with("dst"))) {
        error = "Unknown transform kind '" + std::string(text) + "'. Expected e.g. 'type2', 'dst4', 'mdct', 'imdct'.";
        return std::nullopt;
    }
    std::string_view rest = std::string_view(low).substr(3);
    if (!rest.empty() && rest.front() == '+') rest.remove_prefix(1);
    bool ok = !rest.empty();
    unsigned value = 0;
    for (char c : rest) {
        if (c < '0' || c > '9' || (value = value * 10 + static_cast<unsigned>(c - '0')) > 255) {
            ok = false;
            break;
        }
    }
    if (!ok) {
        error = "Cannot parse type number from '" + std::string(text) + "'";
        return std::nullopt;
    }
    if (value == 0 || value > 8) {
        error = "Type " + std::to_string(value) + " out of range; supported types are 1\xE2\x80\x93" "8";
        return std::nullopt;
    }
    static const TransformKind dct[] = {TransformKind::Dct1, TransformKind::Dct2, TransformKind::Dct3,
                                        TransformKind::Dct4, TransformKind::Dct5, TransformKind::Dct6,
                                        TransformKind::Dct7, TransformKind::Dct8};
    static const TransformKind dst[] = {TransformKind::Dst1, TransformKind::Dst2, TransformKind::Dst3,
                                        TransformKind::Dst4, TransformKind::Dst5, TransformKind::Dst6,
                                        TransformKind::Dst7, TransformKind::Dst8};
    out.kind = is_dct ? dct[value - 1] : dst[value - 1];
    return out;
}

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

// The plan the module builds for this kind; the lapped transforms take no
// normalisation, so `scaling` is ignored for them as it is there.
template <class T>
PlanResult<T> plan_choice(const KindChoice& choice, std::uint64_t n, Scaling scaling) {
    switch (choice.family) {
        case KindChoice::Family::Mdct: return plan_mdct<T>(n);
        case KindChoice::Family::Imdct: return plan_imdct<T>(n);
        case KindChoice::Family::Plain: break;
    }
    return plan_kind<T>(choice.kind, n, scaling);
}

}  // namespace kelto::tools
