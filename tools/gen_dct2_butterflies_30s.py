#!/usr/bin/env python3
"""Writes the folded prime DCT-II butterflies of lengths 31 and 37 as
src/type2/butterfly<N>.{h,cpp}.

Each block is folded into sums s[n] = x[n] + x[N-1-n] and differences
d[n] = x[n] - x[N-1-n], n = 0..h-1 (h = (N-1)/2), around the middle input
x[h]. y[0] adds the sums in increasing n, then the middle input. Every other
output k accumulates t[n] * (sigma(k) * cos(pi (2n+1) k / (2N))) from n = 0
upwards (t = s for even k, d for odd k), adds the middle input for even k,
and is finally multiplied by sigma(k) = -1 for k mod 4 in {2, 3}, +1
otherwise; so zero outputs carry the sign of sigma(k). The cosines come from
a literal table c[j] = cos(j pi / (2N)), j = 1..N-1, copied verbatim: several
entries are deliberately a few ulps off the nearest double.

Before writing, the script checks the rule against the rows printed for the
kernels, every weight against the cosine it stands for, and every literal
against the cosine and the single-precision table.

Run from the repository root:
    python3 tools/gen_dct2_butterflies_30s.py          # write the files
    python3 tools/gen_dct2_butterflies_30s.py --check  # fail if they differ
"""
import math
import os
import struct
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import genlib  # noqa: E402

LITERALS = {
    31: ["0.9987165071710528", "0.9948693233918952", "0.9884683243281114",
         "0.9795299412524945", "0.9680771188662043", "0.9541392564000488",
         "0.9377521321470804", "0.9189578116202306", "0.8978045395707417",
         "0.8743466161445822", "0.8486442574947509", "0.8207634412072763",
         "0.7907757369376986", "0.7587581226927909", "0.72479278722912",
         "0.6889669190756866", "0.6513724827222221", "0.6121059825476629",
         "0.5712682150947923", "0.5289640103269625", "0.485301962531081",
         "0.4403941515576343", "0.39435585511331855", "0.34730525284482033",
         "0.29936312297335793", "0.25065253225872064", "0.20129852008866006",
         "0.1514277775045767", "0.10116832198743217", "0.05064916883871267"],
    37: ["0.9990989662046815", "0.9963974885425265", "0.991900435258877",
         "0.9856159103477085", "0.9775552389476863", "0.9677329469334989",
         "0.956166734739251", "0.9428774454610842", "0.9278890272965093",
         "0.9112284903881358", "0.8929258581495685", "0.8730141131611882",
         "0.8515291377333113", "0.8285096492438422", "0.8039971303669405",
         "0.7780357543184395", "0.7506723052527244", "0.7219560939545245",
         "0.6919388689775462", "0.6606747233900814", "0.6282199972956424",
         "0.5946331763042867", "0.5599747861375954", "0.5243072835572317",
         "0.4876949438136346", "0.4502037448176734", "0.4119012482439927",
         "0.37285647778030856", "0.33313979474205757", "0.2928227712765505",
         "0.2519780613851252", "0.21067926999572625", "0.16900082032184907",
         "0.12701781974687884", "0.08480592447550919", "0.04244120319614822"],
}

# The single-precision table of length 31 as printed; each entry must be the
# 64-bit literal rounded to float.
F32_31 = ["0.99871653", "0.99486935", "0.98846835", "0.9795299", "0.9680771",
          "0.95413923", "0.9377521", "0.9189578", "0.89780456", "0.8743466",
          "0.84864426", "0.82076347", "0.7907757", "0.7587581", "0.7247928",
          "0.68896693", "0.6513725", "0.61210597", "0.5712682", "0.528964",
          "0.48530197", "0.44039416", "0.39435586", "0.34730524", "0.29936314",
          "0.25065252", "0.20129852", "0.15142778", "0.10116832", "0.05064917"]

# Weight rows as printed for length 31: sigma(k) * cos(pi (2n+1) k / 62),
# n = 0..14, as signed table indices.
PRINTED = {
    31: {
        1: "+1 +3 +5 +7 +9 +11 +13 +15 +17 +19 +21 +23 +25 +27 +29",
        2: "-2 -6 -10 -14 -18 -22 -26 -30 +28 +24 +20 +16 +12 +8 +4",
        3: "-3 -9 -15 -21 -27 +29 +23 +17 +11 +5 +1 +7 +13 +19 +25",
        4: "+4 +12 +20 +28 -26 -18 -10 -2 -6 -14 -22 -30 +24 +16 +8",
    },
}


def sigma(k):
    return -1 if k % 4 in (2, 3) else 1


def cos_term(n_len, k, n):
    """(sign, j) with cos(pi (2n+1) k / (2N)) = sign * c[j]."""
    if n_len == 31:
        m = ((2 * n + 1) * k) % 124
        if m > 62:
            m = 124 - m
        assert m not in (0, 31, 62)
        return (1, m) if m < 31 else (-1, 62 - m)
    r = ((2 * n + 1) * k) % 148
    assert r not in (0, 37, 74, 111)
    if r < 37:
        return (1, r)
    if r < 74:
        return (-1, 74 - r)
    if r < 111:
        return (-1, r - 74)
    return (1, 148 - r)


def weights(n_len, k):
    """The signed table indices sigma(k) * cos(...) of output k, n = 0..h-1."""
    h = (n_len - 1) // 2
    return [(sigma(k) * s, j) for s, j in (cos_term(n_len, k, n) for n in range(h))]


def f32(x):
    return struct.unpack("f", struct.pack("f", x))[0]


def check():
    for n_len, rows in PRINTED.items():
        for k, text in rows.items():
            want = [(1 if t[0] == "+" else -1, int(t[1:])) for t in text.split()]
            got = weights(n_len, k)
            if got != want:
                sys.exit(f"length {n_len} output {k}: rule gives {got}, printed {want}")
    for n_len, table in LITERALS.items():
        if len(table) != n_len - 1:
            sys.exit(f"length {n_len}: {len(table)} literals")
        for j, lit in enumerate(table, start=1):
            exact = math.cos(j * math.pi / (2 * n_len))
            if abs(float(lit) - exact) > 1e-15:
                sys.exit(f"length {n_len}: c[{j}] = {lit} is not cos({j} pi/{2 * n_len})")
            if f32(float(lit)) != f32(exact):
                sys.exit(f"length {n_len}: c[{j}] rounds to another float than the cosine")
        h = (n_len - 1) // 2
        for k in range(1, n_len):
            for n, (s, j) in enumerate(weights(n_len, k)):
                want = sigma(k) * math.cos(math.pi * (2 * n + 1) * k / (2 * n_len))
                if abs(s * float(table[j - 1]) - want) > 1e-14:
                    sys.exit(f"length {n_len}: weight of n={n} in output {k} is wrong")
        assert h == len(weights(n_len, 1))
    for lit, single in zip(LITERALS[31], F32_31):
        if f32(float(lit)) != f32(float(single)):
            sys.exit(f"length 31: {lit} does not round to the printed float {single}")


def header(n_len):
    h = (n_len - 1) // 2
    out = []
    emit = out.append
    emit("// Generated by tools/gen_dct2_butterflies_30s.py from the folding rule; do not edit.")
    emit("//")
    emit(f"// Dct2Butterfly{n_len}: unnormalised DCT-II of length {n_len} by folded direct")
    emit("// evaluation. The inputs are folded into sums and differences of mirrored")
    emit("// pairs around the middle input; each output accumulates its products from")
    emit("// the first pair upwards with weights carrying the output's sign, adds the")
    emit("// middle input for even outputs, and takes that sign off at the end, so an")
    emit("// output that is exactly zero is -0 where k mod 4 is 2 or 3. The cosine")
    emit("// literals are copied, not recomputed: some sit a few ulps off the nearest")
    emit("// double on purpose; the f32 kernel uses each rounded to float.")
    emit("#pragma once")
    emit("")
    emit('#include "butterflies.h"')
    emit("")
    emit("namespace kelto {")
    emit("")
    emit("template <class T>")
    emit(f"class Dct2Butterfly{n_len} final : public ButterflyExecutor<T, Dct2Butterfly{n_len}<T>, {n_len}> {{")
    emit("public:")
    emit("    template <class V>")
    emit(f"    void kernel(const V (&x)[{n_len}], V (&y)[{n_len}]) const {{")
    for j, lit in enumerate(LITERALS[n_len], start=1):
        emit(f"        const T c{j} = static_cast<T>({lit});")
    for n in range(h):
        emit(f"        const V s{n} = x[{n}] + x[{n_len - 1 - n}];")
    for n in range(h):
        emit(f"        const V d{n} = x[{n}] - x[{n_len - 1 - n}];")
    emit(f"        const V m = x[{h}];")
    acc = "s0"
    for n in range(1, h):
        acc = f"({acc} + s{n})"
    emit(f"        y[0] = {acc} + m;")
    for k in range(1, n_len):
        t = "d" if k % 2 else "s"
        terms = weights(n_len, k)
        sign, j = terms[0]
        expr = f"{t}0 * c{j}" if sign > 0 else f"{t}0 * -c{j}"
        for n, (sign, j) in enumerate(terms[1:], start=1):
            op = "+" if sign > 0 else "-"
            expr = f"{expr} {op} {t}{n} * c{j}" if n == 1 else f"({expr}) {op} {t}{n} * c{j}"
        if k % 2 == 0:
            expr = f"({expr}) + m"
        emit(f"        y[{k}] = {expr};" if sigma(k) > 0 else f"        y[{k}] = -({expr});")
    emit("    }")
    emit("};")
    emit("")
    emit(f"extern template class Dct2Butterfly{n_len}<float>;")
    emit(f"extern template class Dct2Butterfly{n_len}<double>;")
    emit("")
    emit("}  // namespace kelto")
    return "\n".join(out) + "\n"


def source(n_len):
    return (
        "// Generated by tools/gen_dct2_butterflies_30s.py; do not edit.\n"
        f'#include "type2/butterfly{n_len}.h"\n'
        "\n"
        "namespace kelto {\n"
        "\n"
        f"template class Dct2Butterfly{n_len}<float>;\n"
        f"template class Dct2Butterfly{n_len}<double>;\n"
        "\n"
        "}  // namespace kelto\n"
    )


def main():
    check()
    files = {}
    for n_len in sorted(LITERALS):
        files[f"src/type2/butterfly{n_len}.h"] = header(n_len)
        files[f"src/type2/butterfly{n_len}.cpp"] = source(n_len)
    genlib.emit(files)


if __name__ == "__main__":
    main()
