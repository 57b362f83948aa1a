/*
 * Parses transform-kind names case-insensitively into a NamedKind and turns a NamedKind back into
 * its canonical name. parse_kind_name lowers the ASCII letters and matches the fixed aliases.
 * Otherwise it reads a 'dct' or 'dst' prefix, an optional '+' and a decimal type number from 1 to
 * 8, which indexes that family's table. kind_name looks plain kinds up by TransformKind's numeric
 * value.
 */
#include "kind_names.h"

namespace kelto {

std::string ascii_lower(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return out;
}

std::expected<NamedKind, std::string> parse_kind_name(std::string_view text) {
    const std::string low = ascii_lower(text);
    if (low == "mdct") return NamedKind{NamedKind::Family::Mdct};
    if (low == "imdct") return NamedKind{NamedKind::Family::Imdct};
    if (low == "type2") return NamedKind{NamedKind::Family::Plain, TransformKind::Dct2};
    if (low == "type4") return NamedKind{NamedKind::Family::Plain, TransformKind::Dct4};
    const bool is_dct = low.starts_with("dct");
    if (!is_dct && !low.starts_with("dst")) {
        return std::unexpected("Unknown transform kind '" + std::string(text) +
                               "'. Expected e.g. 'type2', 'dst4', 'mdct', 'imdct'.");
    }
    // substr(3) drops the three-letter prefix: for 'dst+04', rest is '+04', then '04' once the '+'
    // goes, which parses to 4.
    std::string_view rest = std::string_view(low).substr(3);
    if (!rest.empty() && rest.front() == '+') rest.remove_prefix(1);
    // A bare 'dct' or 'dst+' leaves nothing to parse, so it fails as unparseable rather than as
    // out of range.
    bool ok = !rest.empty();
    // Digits only, and at most 255 (a longer number is not a type number at
    // all, rather than one out of range).
    unsigned value = 0;
    for (char c : rest) {
        if (c < '0' || c > '9') {
            ok = false;
            break;
        }
        value = value * 10 + static_cast<unsigned>(c - '0');
        // The check comes after each digit, so value stays below 2560 and cannot wrap on long
        // digit runs. Leading zeros keep value at 0 and are accepted.
        if (value > 255) {
            ok = false;
            break;
        }
    }
    if (!ok) return std::unexpected("Cannot parse type number from '" + std::string(text) + "'");
    // 'dct0' and 'dst9' parse but are rejected here. 'dct256' never reaches this check, because
    // the loop already failed it as unparseable.
    if (value == 0 || value > 8) {
        return std::unexpected("Type " + std::to_string(value) +
                               " out of range; supported types are 1\xE2\x80\x93" "8");
    }
    static constexpr TransformKind dct[] = {TransformKind::Dct1, TransformKind::Dct2, TransformKind::Dct3,
                                            TransformKind::Dct4, TransformKind::Dct5, TransformKind::Dct6,
                                            TransformKind::Dct7, TransformKind::Dct8};
    static constexpr TransformKind dst[] = {TransformKind::Dst1, TransformKind::Dst2, TransformKind::Dst3,
                                            TransformKind::Dst4, TransformKind::Dst5, TransformKind::Dst6,
                                            TransformKind::Dst7, TransformKind::Dst8};
    // value is 1 to 8 here, so value - 1 indexes the eight entries. For example, 'DST3' gives
    // dst[2], which is TransformKind::Dst3.
    return NamedKind{NamedKind::Family::Plain, is_dct ? dct[value - 1] : dst[value - 1]};
}

const char* kind_name(const NamedKind& kind) {
    switch (kind.family) {
        case NamedKind::Family::Mdct: return "mdct";
        case NamedKind::Family::Imdct: return "imdct";
        case NamedKind::Family::Plain: break;
    }
    // In the order of TransformKind's values.
    static constexpr const char* names[] = {"dct1", "dst1", "dct2", "dct3", "dct4", "dst2", "dst3", "dst4",
                                            "dct5", "dst5", "dct6", "dst6", "dct7", "dst7", "dct8", "dst8"};
    // The index is the enum's numeric value, so a Dct4 parsed from 'type4' comes back as 'dct4'.
    return names[static_cast<unsigned>(kind.kind)];
}

}  // namespace kelto
