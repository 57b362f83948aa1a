// Debug text of AVX table entries. Compiled for the baseline target: lanes are
// read through memory, never through vector instructions.
#include "avx/avx_store.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <string_view>
#include <system_error>

namespace kelto {
namespace {

// Shortest round-trip decimal with at least one fractional digit; exponent
// form (lower-case e, no plus sign, no forced fraction) for non-zero
// magnitudes below 1e-4 or from 1e16 on.
template <class T>
std::string format_lane(T v) {
    // NaN and infinities return before to_chars, so the parsing below only ever sees a finite
    // digit string with an exponent.
    if (std::isnan(v)) return "NaN";
    if (std::isinf(v)) return v < 0 ? "-inf" : "inf";

    char buf[64];
    // Scientific form without a precision gives the shortest digits that read back exactly, e.g.
    // 123.45 becomes "1.2345e+02"; 64 bytes hold any such text.
    const std::to_chars_result res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific);
    std::string_view sci(buf, static_cast<std::size_t>(res.ptr - buf));

    std::string out;
    if (sci.front() == '-') {
        out.push_back('-');
        sci.remove_prefix(1);
    }
    // sci is now "d[.ddd]e[+-]xx".
    const std::size_t e_pos = sci.find('e');
    const std::string_view mantissa = sci.substr(0, e_pos);
    int exponent = 0;
    std::string_view exp_text = sci.substr(e_pos + 1);
    // from_chars rejects a leading plus sign, so it is stripped first; "-04" then parses to -4.
    if (exp_text.front() == '+') exp_text.remove_prefix(1);
    std::from_chars(exp_text.data(), exp_text.data() + exp_text.size(), exponent);
    // The digits keep no point: "1.2345" becomes "12345", whose first digit stands at 10 to the
    // power exponent.
    std::string digits;
    for (char ch : mantissa) {
        if (ch != '.') digits.push_back(ch);
    }

    const T mag = std::fabs(v);
    // Zero stays out of exponent form, so 0.0 prints "0.0" and -0.0 prints "-0.0"; 1e-5 prints
    // "1e-5" and 1.25e20 prints "1.25e20".
    if ((mag != T(0) && mag < T(1e-4)) || mag >= T(1e16)) {
        out.push_back(digits[0]);
        if (digits.size() > 1) {
            out.push_back('.');
            out.append(digits, 1);
        }
        out.push_back('e');
        out.append(std::to_string(exponent));
        return out;
    }
    // Example 0.0001: digits "1" and exponent -4 give "0.", then three zeros, then "1".
    if (exponent < 0) {
        out.append("0.");
        out.append(static_cast<std::size_t>(-exponent - 1), '0');
        out.append(digits);
        return out;
    }
    // The first int_len digits go before the point: 123.45 gives "123.45", while 1500 (digits
    // "15", exponent 3) is padded to "1500.0".
    const std::size_t int_len = static_cast<std::size_t>(exponent) + 1;
    if (digits.size() <= int_len) {
        out.append(digits);
        out.append(int_len - digits.size(), '0');
        out.append(".0");
    } else {
        out.append(digits, 0, int_len);
        out.push_back('.');
        out.append(digits, int_len);
    }
    return out;
}

template <class Store, class Lane, std::size_t N>
std::string list_text(std::span<const Store> items, const char* name, bool alternate) {
    // An empty list prints "[]" even with alternate, with no line breaks.
    if (items.empty()) return "[]";
    std::string out = alternate ? "[\n" : "[";
    for (std::size_t i = 0; i < items.size(); ++i) {
        Lane lanes[N];
        static_assert(sizeof lanes == sizeof(Store));
        // Lanes are copied out byte for byte, so no vector instruction touches the stored value;
        // the static_assert makes the copy cover exactly one item.
        std::memcpy(lanes, &items[i], sizeof lanes);
        if (alternate) {
            out.append("    ").append(name).append("(\n");
            for (std::size_t l = 0; l < N; ++l) out.append("        ").append(format_lane(lanes[l])).append(",\n");
            out.append("    ),\n");
        } else {
            if (i != 0) out.append(", ");
            out.append(name).push_back('(');
            for (std::size_t l = 0; l < N; ++l) {
                if (l != 0) out.append(", ");
                out.append(format_lane(lanes[l]));
            }
            out.push_back(')');
        }
    }
    out.push_back(']');
    return out;
}

}  // namespace

std::string debug_text(std::span<const AvxStoreD> items, bool alternate) {
    return list_text<AvxStoreD, double, 4>(items, "AvxStoreD", alternate);
}

std::string debug_text(std::span<const AvxStoreF> items, bool alternate) {
    return list_text<AvxStoreF, float, 8>(items, "AvxStoreF", alternate);
}

}  // namespace kelto
