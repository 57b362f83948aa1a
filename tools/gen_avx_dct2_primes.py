#!/usr/bin/env python3
"""Writes the folded prime-length AVX2/FMA DCT-II butterflies (lengths 7, 11,
13, 17, 19, 23) as src/avx/type2/butterfly<N>.cpp.

Per block: fold into sums s_j = x_j + x_{N-1-j} and differences
d_j = x_j - x_{N-1-j}; y_0 = x_M + (((s_0 + s_1) + ...) + s_{M-1}); every other
output k is one chain a = v_0*e_0, a = fma(v_j, e_j, a) for j = 1..M-1 (v = d for
odd k, s for even k) with e_j = sign_k * cos(pi*k*(2j+1)/(2N)) taken from the
literal table, then y_k = sign_k*a (odd k) or sign_k*(x_M + a) (even k), where
sign_k = -1 for k = 2, 3 mod 4. Output 2 of lengths 17, 19 and 23 is summed
without fusing. The printed rows and counts below pin the rule; the script
refuses to write anything if it disagrees.

Run from the repository root: python3 tools/gen_avx_dct2_primes.py [--check]
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from genlib import emit  # noqa: E402

# cos(r*pi/(2N)), r = 1..N-1, copied verbatim (some are not the nearest double).
LITERALS = {
    7: ["0.9749279121818236", "0.9009688679024191", "0.7818314824680298",
        "0.6234898018587335", "0.4338837391175581", "0.2225209339563144"],
    11: ["0.9898214418809327", "0.9594929736144974", "0.9096319953545183",
         "0.8412535328311812", "0.7557495743542583", "0.6548607339452851",
         "0.5406408174555976", "0.4154150130018864", "0.2817325568414297",
         "0.142314838273285"],
    13: ["0.992708874098054", "0.970941817426052", "0.9350162426854148",
         "0.8854560256532099", "0.8229838658936565", "0.7485107481711012",
         "0.6631226582407952", "0.5680647467311558", "0.46472317204376856",
         "0.35460488704253573", "0.23931566428755777", "0.12053668025532298"],
    17: ["0.9957341762950345", "0.9829730996839018", "0.961825643172819",
         "0.9324722294043558", "0.8951632913550623", "0.8502171357296141",
         "0.7980172272802395", "0.7390089172206591", "0.6736956436465572",
         "0.6026346363792565", "0.5264321628773558", "0.4457383557765382",
         "0.3612416661871529", "0.27366299007208295", "0.18374951781657034",
         "0.09226835946330202"],
    19: ["0.9965844930066698", "0.9863613034027223", "0.9694002659393304",
         "0.9458172417006346", "0.9157733266550574", "0.879473751206489",
         "0.8371664782625285", "0.7891405093963936", "0.7357239106731316",
         "0.677281571625741", "0.6142127126896678", "0.5469481581224269",
         "0.4759473930370735", "0.40169542465296937", "0.32469946920468346",
         "0.2454854871407992", "0.1645945902807339", "0.08257934547233223"],
    23: ["0.9976687691905392", "0.9906859460363308", "0.9790840876823229",
         "0.9629172873477992", "0.9422609221188205", "0.9172113015054529",
         "0.8878852184023752", "0.8544194045464886", "0.8169698930104421",
         "0.7757112907044199", "0.7308359642781241", "0.6825531432186541",
         "0.6310879443260528", "0.5766803221148671", "0.5195839500354336",
         "0.46006503773115215", "0.39840108984624145", "0.3348796121709863",
         "0.2697967711570243", "0.20345601305263383", "0.1361666490962466",
         "0.06824241336467093"],
}
UNFUSED_OUTPUT_2 = (17, 19, 23)

# Length 7 written out, and output 2 of lengths 19 and 23 (coefficients of
# s_0 .. s_{M-1} with the output sign folded in).
ROWS_7 = {
    1: "+c1 +c3 +c5",
    2: "-c2 -c6 +c4",
    3: "-c3 +c5 +c1",
    4: "+c4 -c2 -c6",
    5: "+c5 -c1 +c3",
    6: "-c6 +c4 -c2",
}
SIGNS_7 = {1: 1, 2: -1, 3: -1, 4: 1, 5: 1, 6: -1}
ROW_2 = {
    19: "-c2 -c6 -c10 -c14 -c18 +c16 +c12 +c8 +c4",
    23: "-c2 -c6 -c10 -c14 -c18 -c22 +c20 +c16 +c12 +c8 +c4",
}
# products, fused steps, additions, subtractions per block
COUNTS = {7: (6, 12, 9, 3), 11: (10, 40, 15, 5), 13: (12, 60, 18, 6),
          17: (23, 105, 31, 8), 19: (26, 136, 35, 9), 23: (32, 210, 43, 11)}


def coefficient(n_len, k, j):
    """(sign, r) with cos(pi*k*(2j+1)/(2N)) = sign*C_r."""
    m = (k * (2 * j + 1)) % (4 * n_len)
    assert m % n_len != 0
    if m < n_len:
        return 1, m
    if m < 2 * n_len:
        return -1, 2 * n_len - m
    if m < 3 * n_len:
        return -1, m - 2 * n_len
    return 1, 4 * n_len - m


def out_sign(k):
    return -1 if (k // 2) % 2 else 1


def signed_row(n_len, k):
    """Signed coefficients e(k, j) = sign_k * c(k, j) as (sign, r)."""
    h = (n_len - 1) // 2
    return [(out_sign(k) * s, r) for s, r in (coefficient(n_len, k, j) for j in range(h))]


def fmt(row):
    return " ".join(("+" if s > 0 else "-") + "c" + str(r) for s, r in row)


def counts(n_len):
    h = (n_len - 1) // 2
    prods = n_len - 1
    fused = (n_len - 1) * (h - 1)
    adds = 3 * h
    if n_len in UNFUSED_OUTPUT_2:
        prods += h - 1
        fused -= h - 1
        adds += h - 1
    return prods, fused, adds, h


def check():
    for k, text in ROWS_7.items():
        if fmt(signed_row(7, k)) != text or out_sign(k) != SIGNS_7[k]:
            sys.exit(f"length 7, output {k}: rule gives {fmt(signed_row(7, k))}, expected {text}")
    for n_len, text in ROW_2.items():
        if fmt(signed_row(n_len, 2)) != text:
            sys.exit(f"length {n_len}, output 2: rule gives {fmt(signed_row(n_len, 2))}, expected {text}")
    for n_len, want in COUNTS.items():
        if counts(n_len) != want:
            sys.exit(f"length {n_len}: counts {counts(n_len)}, expected {want}")
        if len(LITERALS[n_len]) != n_len - 1:
            sys.exit(f"length {n_len}: {len(LITERALS[n_len])} literals")


def constant(s, r):
    return ("-" if s < 0 else "") + f"c{r}"


def source(n_len):
    h = (n_len - 1) // 2
    lines = []
    w = lines.append
    w(f"// AVX2/FMA DCT-II of length {n_len} by folded direct evaluation.")
    w("// Generated by tools/gen_avx_dct2_primes.py; do not edit.")
    w("#include <memory>")
    w("")
    w('#include "avx/type2/butterflies.h"')
    w('#include "avx/type2/butterfly_frame.h"')
    w("")
    w("namespace kelto {")
    w("namespace {")
    w("")
    w("template <class T>")
    w(f"struct Kernel{n_len} {{")
    w("    template <class V>")
    w(f"    KELTO_AVX2 void operator()(const V (&x)[{n_len}], V (&y)[{n_len}]) const {{")
    w(f"        // cos(r*pi/{2 * n_len})")
    for r, lit in enumerate(LITERALS[n_len], start=1):
        w(f"        const T c{r} = T({lit});")
    for j in range(h):
        w(f"        const V s{j} = x[{j}] + x[{n_len - 1 - j}];")
    for j in range(h):
        w(f"        const V d{j} = x[{j}] - x[{n_len - 1 - j}];")
    w(f"        const V m = x[{h}];")
    total = "s0"
    for j in range(1, h):
        total = f"({total} + s{j})" if j < h - 1 else f"{total} + s{j}"
    w(f"        y[0] = m + ({total});")
    for k in range(1, n_len):
        v = "d" if k % 2 else "s"
        row = signed_row(n_len, k)
        if k == 2 and n_len in UNFUSED_OUTPUT_2:
            expr = f"{v}0 * {constant(*row[0])}"
            for j in range(1, h):
                expr = f"({expr}) + {v}{j} * {constant(*row[j])}" if j > 1 else f"{expr} + {v}{j} * {constant(*row[j])}"
        else:
            expr = f"{v}0 * {constant(*row[0])}"
            for j in range(1, h):
                expr = f"fmadd({v}{j}, V({constant(*row[j])}), {expr})"
        if k % 2 == 0:
            expr = f"m + ({expr})" if k == 2 and n_len in UNFUSED_OUTPUT_2 else f"m + {expr}"
        if out_sign(k) < 0:
            w(f"        y[{k}] = -({expr});")
        else:
            w(f"        y[{k}] = {expr};")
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
