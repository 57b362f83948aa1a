#!/usr/bin/env python3
"""Writes the folded AVX2/FMA DCT-II butterflies of the long prime lengths 29,
31 and 37 as src/avx/type2/butterfly<N>.cpp.

Per block, N = 2P + 1: fold into sums s_n = x_n + x_{N-1-n} and differences
d_n = x_n - x_{N-1-n}; y_0 = (((s_0 + s_1) + ...) + s_{P-1}) + x_P; every other
output k is one chain acc = v_0*w_0, acc = fma(v_n, w_n, acc) for n = 1..P-1
(v = d for odd k, s for even k), w_n = cos(pi*k*(2n+1)/(2N)) read from the
literal table by symmetry; even outputs then add x_P (k = 0 mod 4) or subtract it
(k = 2 mod 4). Output 2 is summed without fusing. Outputs with k = 2, 3 mod 4
are written as the negation of the chain with every weight negated (rounding to
nearest is symmetric, so the bits are the same up to the sign of a zero).

The 64-bit and 32-bit constants are separate literal tables, used verbatim (some
64-bit ones are deliberately not the nearest double; every 32-bit one is the
nearest float, not the 64-bit value rounded twice). The weight rows and counts
below pin the rule; the script refuses to write anything if it disagrees.

Run from the repository root: python3 tools/gen_avx_dct2_long.py [--check]
"""
import os
import struct
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from genlib import emit  # noqa: E402

# c[m] = cos(pi*m/(2N)), m = 1..N-1: (64-bit literal, 32-bit literal).
LITERALS = {
    29: (
        ("0.9985334138511238", "0.9985334"), ("0.9941379571543596", "0.99413794"), ("0.9868265225415261", "0.98682654"),
        ("0.9766205557100867", "0.97662055"), ("0.9635499925192229", "0.96355"), ("0.9476531711828025", "0.9476532"),
        ("0.9289767198167914", "0.9289767"), ("0.907575419670957", "0.9075754"), ("0.8835120444460229", "0.883512"),
        ("0.8568571761675893", "0.8568572"), ("0.8276889981568906", "0.827689"), ("0.7960930657056438", "0.79609305"),
        ("0.7621620551276365", "0.762162"), ("0.7259954919231307", "0.7259955"), ("0.6876994588534233", "0.68769944"),
        ("0.6473862847818277", "0.6473863"), ("0.6051742151937651", "0.60517424"), ("0.5611870653623825", "0.5611871"),
        ("0.5155538571770217", "0.51555383"), ("0.4684084406997901", "0.46840844"), ("0.41988910156026454", "0.4198891"),
        ("0.3701381553399144", "0.37013817"), ("0.31930153013597995", "0.31930152"), ("0.26752833852922087", "0.26752833"),
        ("0.21497044021102407", "0.21497044"), ("0.1617819965527647", "0.161782"), ("0.10811901842394177", "0.10811902"),
        ("0.05413890858541746", "0.05413891"),
    ),
    31: (
        ("0.9987165071710528", "0.99871653"), ("0.9948693233918952", "0.99486935"), ("0.9884683243281114", "0.98846835"),
        ("0.9795299412524945", "0.9795299"), ("0.9680771188662043", "0.9680771"), ("0.9541392564000488", "0.95413923"),
        ("0.9377521321470804", "0.9377521"), ("0.9189578116202306", "0.9189578"), ("0.8978045395707417", "0.89780456"),
        ("0.8743466161445822", "0.8743466"), ("0.8486442574947509", "0.84864426"), ("0.8207634412072763", "0.82076347"),
        ("0.7907757369376986", "0.7907757"), ("0.7587581226927909", "0.7587581"), ("0.72479278722912", "0.7247928"),
        ("0.6889669190756866", "0.68896693"), ("0.6513724827222221", "0.6513725"), ("0.6121059825476629", "0.61210597"),
        ("0.5712682150947923", "0.5712682"), ("0.5289640103269625", "0.528964"), ("0.485301962531081", "0.48530197"),
        ("0.4403941515576343", "0.44039416"), ("0.39435585511331855", "0.39435586"), ("0.34730525284482033", "0.34730524"),
        ("0.29936312297335793", "0.29936314"), ("0.25065253225872064", "0.25065252"), ("0.20129852008866006", "0.20129852"),
        ("0.1514277775045767", "0.15142778"), ("0.10116832198743217", "0.10116832"), ("0.05064916883871267", "0.05064917"),
    ),
    37: (
        ("0.9990989662046815", "0.99909896"), ("0.9963974885425265", "0.9963975"), ("0.991900435258877", "0.99190044"),
        ("0.9856159103477085", "0.9856159"), ("0.9775552389476863", "0.9775552"), ("0.9677329469334989", "0.96773297"),
        ("0.956166734739251", "0.95616674"), ("0.9428774454610842", "0.9428775"), ("0.9278890272965093", "0.92788905"),
        ("0.9112284903881358", "0.9112285"), ("0.8929258581495685", "0.89292586"), ("0.8730141131611882", "0.8730141"),
        ("0.8515291377333113", "0.8515291"), ("0.8285096492438422", "0.8285096"), ("0.8039971303669405", "0.80399716"),
        ("0.7780357543184395", "0.77803576"), ("0.7506723052527244", "0.7506723"), ("0.7219560939545245", "0.7219561"),
        ("0.6919388689775462", "0.6919389"), ("0.6606747233900814", "0.66067475"), ("0.6282199972956424", "0.62822"),
        ("0.5946331763042867", "0.59463316"), ("0.5599747861375954", "0.5599748"), ("0.5243072835572317", "0.5243073"),
        ("0.4876949438136346", "0.48769495"), ("0.4502037448176734", "0.45020375"), ("0.4119012482439927", "0.41190124"),
        ("0.37285647778030856", "0.37285647"), ("0.33313979474205757", "0.3331398"), ("0.2928227712765505", "0.29282278"),
        ("0.2519780613851252", "0.25197807"), ("0.21067926999572625", "0.21067926"), ("0.16900082032184907", "0.16900082"),
        ("0.12701781974687884", "0.12701783"), ("0.08480592447550919", "0.08480593"), ("0.04244120319614822", "0.042441204"),
    ),
}
ROWS = {
    29: {
        1: "+1, +3, +5, +7, +9, +11, +13, +15, +17, +19, +21, +23, +25, +27",
        2: "+2, +6, +10, +14, +18, +22, +26, -28, -24, -20, -16, -12, -8, -4",
        3: "+3, +9, +15, +21, +27, -25, -19, -13, -7, -1, -5, -11, -17, -23",
        4: "+4, +12, +20, +28, -22, -14, -6, -2, -10, -18, -26, +24, +16, +8",
        27: "+27, -23, +19, -15, +11, -7, +3, -1, +5, -9, +13, -17, +21, -25",
        28: "+28, -26, +24, -22, +20, -18, +16, -14, +12, -10, +8, -6, +4, -2",
    },
    31: {
        1: "+1, +3, +5, +7, +9, +11, +13, +15, +17, +19, +21, +23, +25, +27, +29",
        2: "+2, +6, +10, +14, +18, +22, +26, +30, -28, -24, -20, -16, -12, -8, -4",
        3: "+3, +9, +15, +21, +27, -29, -23, -17, -11, -5, -1, -7, -13, -19, -25",
        4: "+4, +12, +20, +28, -26, -18, -10, -2, -6, -14, -22, -30, +24, +16, +8",
        15: "+15, -17, -13, +19, +11, -21, -9, +23, +7, -25, -5, +27, +3, -29, -1",
        16: "+16, -14, -18, +12, +20, -10, -22, +8, +24, -6, -26, +4, +28, -2, -30",
        29: "+29, -25, +21, -17, +13, -9, +5, -1, +3, -7, +11, -15, +19, -23, +27",
        30: "+30, -28, +26, -24, +22, -20, +18, -16, +14, -12, +10, -8, +6, -4, +2",
    },
    37: {
        1: "+1, +3, +5, +7, +9, +11, +13, +15, +17, +19, +21, +23, +25, +27, +29, +31, +33, +35",
        2: "+2, +6, +10, +14, +18, +22, +26, +30, +34, -36, -32, -28, -24, -20, -16, -12, -8, -4",
        3: "+3, +9, +15, +21, +27, +33, -35, -29, -23, -17, -11, -5, -1, -7, -13, -19, -25, -31",
        4: "+4, +12, +20, +28, +36, -30, -22, -14, -6, -2, -10, -18, -26, -34, +32, +24, +16, +8",
        35: "+35, -31, +27, -23, +19, -15, +11, -7, +3, -1, +5, -9, +13, -17, +21, -25, +29, -33",
        36: "+36, -34, +32, -30, +28, -26, +24, -22, +20, -18, +16, -14, +12, -10, +8, -6, +4, -2",
    },
}
# multiplications and fused multiply-adds per block
COUNTS = {29: (41, 351), 37: (53, 595)}


def weight(n_len, k, n):
    """(sign, m) with cos(pi*k*(2n+1)/(2N)) = sign*c[m]."""
    j = (k * (2 * n + 1)) % (4 * n_len)
    if j > 2 * n_len:
        j = 4 * n_len - j
    assert j not in (0, n_len, 2 * n_len)
    return (1, j) if j < n_len else (-1, 2 * n_len - j)


def row(n_len, k):
    return [weight(n_len, k, n) for n in range((n_len - 1) // 2)]


def fmt(r):
    return ", ".join(("+" if s > 0 else "-") + str(m) for s, m in r)


def out_sign(k):
    return -1 if k % 4 in (2, 3) else 1


def counts(n_len):
    p = (n_len - 1) // 2
    return (n_len - 2) + p, (n_len - 2) * (p - 1)


def as_float(text):
    return struct.unpack("f", struct.pack("f", float(text)))[0]


def check():
    for n_len, rows in ROWS.items():
        for k, text in rows.items():
            if fmt(row(n_len, k)) != text:
                sys.exit(f"length {n_len}, output {k}: rule gives {fmt(row(n_len, k))}, expected {text}")
    for n_len, want in COUNTS.items():
        if counts(n_len) != want:
            sys.exit(f"length {n_len}: counts {counts(n_len)}, expected {want}")
    for n_len, table in LITERALS.items():
        if len(table) != n_len - 1:
            sys.exit(f"length {n_len}: {len(table)} literals")
        for m, (d, f) in enumerate(table, start=1):
            # The float literal must read back as itself (shortest form), and
            # sit within half a float step of the double.
            if repr(as_float(f)) != repr(as_float(repr(as_float(f)))):
                sys.exit(f"length {n_len}: c[{m}] float literal {f} does not read back")
            if abs(as_float(f) - float(d)) > 2.0 ** -24:
                sys.exit(f"length {n_len}: c[{m}] literals {d} and {f} disagree")


def term(v, n, s, m, negate):
    sign = -s if negate else s
    return f"{v}{n}", ("-" if sign < 0 else "") + f"c{m}"


def source(n_len):
    p = (n_len - 1) // 2
    lines = []
    w = lines.append
    w(f"// AVX2/FMA DCT-II of length {n_len} by folded direct evaluation.")
    w("// Generated by tools/gen_avx_dct2_long.py; do not edit.")
    w("#include <memory>")
    w("#include <type_traits>")
    w("")
    w('#include "avx/type2/butterfly_frame.h"')
    w('#include "avx/type2/long_butterflies.h"')
    w("")
    w("namespace kelto {")
    w("namespace {")
    w("")
    w("// Each precision has its own literal: the float is the nearest float to")
    w("// the cosine, not the double rounded a second time.")
    w("template <class T>")
    w("constexpr T pick(double d, float f) {")
    w("    if constexpr (std::is_same_v<T, float>)")
    w("        return f;")
    w("    else")
    w("        return d;")
    w("}")
    w("")
    w("template <class T>")
    w(f"struct Kernel{n_len} {{")
    w("    template <class V>")
    w(f"    KELTO_AVX2 void operator()(const V (&x)[{n_len}], V (&y)[{n_len}]) const {{")
    w(f"        // cos(m*pi/{2 * n_len})")
    for m, (d, f) in enumerate(LITERALS[n_len], start=1):
        w(f"        const T c{m} = pick<T>({d}, {f}f);")
    for n in range(p):
        w(f"        const V s{n} = x[{n}] + x[{n_len - 1 - n}];")
    for n in range(p):
        w(f"        const V d{n} = x[{n}] - x[{n_len - 1 - n}];")
    w(f"        const V m = x[{p}];")
    total = "s0"
    for n in range(1, p):
        total = f"{total} + s{n}" if n == 1 else f"({total}) + s{n}"
    w(f"        y[0] = ({total}) + m;")
    for k in range(1, n_len):
        v = "d" if k % 2 else "s"
        negate = out_sign(k) < 0
        r = row(n_len, k)
        a, c = term(v, 0, *r[0], negate)
        expr = f"{a} * {c}"
        for n in range(1, p):
            a, c = term(v, n, *r[n], negate)
            if k == 2:
                expr = f"{expr} + {a} * {c}" if n == 1 else f"({expr}) + {a} * {c}"
            else:
                expr = f"fmadd({a}, V({c}), {expr})"
        if k % 2 == 0:
            expr = f"({expr}) + m"
        w(f"        y[{k}] = -({expr});" if negate else f"        y[{k}] = {expr};")
    w("    }")
    w("};")
    w("")
    for suffix, t in (("D", "double"), ("F", "float")):
        w(f"class AvxDct2Butterfly{n_len}{suffix} final : public AvxButterfly<{t}, {n_len}, Kernel{n_len}<{t}>> {{")
        w("    using AvxButterfly::AvxButterfly;")
        w("};")
    w("")
    w("}  // namespace")
    w("")
    for suffix, t in (("d", "double"), ("f", "float")):
        w(f"ExecutorHandle<{t}> make_avx_dct2_butterfly{n_len}{suffix}() {{")
        w(f"    return std::make_shared<const AvxDct2Butterfly{n_len}{suffix.upper()}>(Kernel{n_len}<{t}>{{}});")
        w("}")
    w("")
    w("}  // namespace kelto")
    return "\n".join(lines) + "\n"


def main():
    check()
    emit({f"src/avx/type2/butterfly{n_len}.cpp": source(n_len) for n_len in LITERALS})


if __name__ == "__main__":
    main()
