#!/usr/bin/env python3
"""Writes the rule-bound DCT-IV butterflies as src/type4/butterfly<N>.{h,cpp}:

* the folded odd primes 17, 19, 23 and 29: mirrored pairs folded and scaled
  by sqrt(1/2), rotated by (M - j) pi/(2N), then one cosine sum and one sine
  sum per output pair, each accumulated from the first pair upwards with the
  middle value last;
* length 26: mirrored pairs rotated by a stored table, then sums and
  differences about the centre pair combined with cos and sin of k pi/13.

The signs and constant indices of every sum come from a rule; the rows that
were written down by hand for each length (below, PRINTED_*) pin that rule,
and the script refuses to write anything when they disagree. The cosine
literals are copied, never recomputed: several sit a few ulps away from the
nearest double on purpose.

Run from the repository root:
  python3 tools/gen_dct4_butterflies.py          write the files
  python3 tools/gen_dct4_butterflies.py --check  exit 1 if a checked-in file differs
"""
import sys

import cos_literals
import genlib

# cos(i pi/(2N)) for i = 1 .. N-1, as 64-bit literals.
ODD_LITERALS = {
    17: ["0.9957341762950345", "0.9829730996839018", "0.961825643172819",
         "0.9324722294043558", "0.8951632913550623", "0.8502171357296141",
         "0.7980172272802395", "0.7390089172206591", "0.6736956436465572",
         "0.6026346363792564", "0.5264321628773558", "0.4457383557765383",
         "0.3612416661871529", "0.27366299007208295", "0.18374951781657034",
         "0.09226835946330202"],
    19: ["0.9965844930066698", "0.9863613034027223", "0.9694002659393304",
         "0.9458172417006346", "0.9157733266550574", "0.8794737512064891",
         "0.8371664782625285", "0.7891405093963936", "0.7357239106731317",
         "0.6772815716257411", "0.6142127126896678", "0.5469481581224268",
         "0.4759473930370735", "0.40169542465296953", "0.32469946920468346",
         "0.2454854871407992", "0.1645945902807339", "0.08257934547233241"],
    23: ["0.9976687691905392", "0.9906859460363308", "0.9790840876823229",
         "0.9629172873477992", "0.9422609221188205", "0.917211301505453",
         "0.8878852184023752", "0.8544194045464886", "0.816969893010442",
         "0.7757112907044198", "0.7308359642781241", "0.6825531432186541",
         "0.6310879443260528", "0.5766803221148672", "0.5195839500354336",
         "0.46006503773115215", "0.39840108984624145", "0.3348796121709861",
         "0.2697967711570243", "0.20345601305263367", "0.1361666490962466",
         "0.06824241336467093"],
    29: ["0.9985334138511238", "0.9941379571543596", "0.9868265225415261",
         "0.9766205557100867", "0.963549992519223", "0.9476531711828025",
         "0.9289767198167914", "0.907575419670957", "0.8835120444460229",
         "0.8568571761675893", "0.8276889981568906", "0.7960930657056438",
         "0.7621620551276365", "0.7259954919231308", "0.6876994588534233",
         "0.6473862847818277", "0.6051742151937651", "0.5611870653623824",
         "0.5155538571770217", "0.46840844069979015", "0.41988910156026454",
         "0.3701381553399144", "0.31930153013597995", "0.26752833852922064",
         "0.21497044021102407", "0.1617819965527647", "0.10811901842394177",
         "0.05413890858541764"],
}
SQRT_HALF = "0.7071067811865476"

# Distance in ulps of each literal from the double nearest to its cosine,
# where it is not zero (signed, except for 29 where only the size was
# written down); checked against the exact cosines.
ODD_ULPS = {
    17: {12: 1, 14: 1, 16: 1},
    19: {9: 1, 12: -1, 13: -1, 14: 1, 15: -1, 16: 2, 18: 6},
    23: {18: -1, 20: -4, 22: -3},
    29: {5: 1, 21: 1, 22: 1, 24: 3, 26: 1, 28: 16},
}

# The 32-bit literals written down for length 29 are the shared float
# cosines cos_literals.F32[29] (the others round the 64-bit literal, which is
# also the float nearest to the cosine).
F32_29 = cos_literals.F32[29]


def odd_rows(n_len, p):
    """Signed indices of the cosine sum W_p, the sine sum X_p, and the sign of m in W_p."""
    m = (n_len - 1) // 2
    w = [genlib.cos_index(2 * (2 * j + 1) * p, n_len) for j in range(m)]
    x = [genlib.cos_index(n_len - 2 * (2 * j + 1) * p, n_len) for j in range(m)]
    return w, x, (1 if p % 2 == 0 else -1)


def parse_signed(text):
    """'c2 -c6 +c10' into [(1, 2), (-1, 6), (1, 10)]."""
    terms, middle = genlib.parse_row(text)
    assert middle == 0
    return terms


# Rows as written for the worked output pairs: (p, W terms, X terms).
PRINTED_ODD = {
    17: [(1, "c2 c6 c10 c14 -c16 -c12 -c8 -c4", "c15 c11 c7 c3 c1 c5 c9 c13")],
    19: [(1, "c2 c6 c10 c14 c18 -c16 -c12 -c8 -c4", "c17 c13 c9 c5 c1 c3 c7 c11 c15")],
    23: [(1, "c2 c6 c10 c14 c18 c22 -c20 -c16 -c12 -c8 -c4",
          "c21 c17 c13 c9 c5 c1 c3 c7 c11 c15 c19"),
         (2, "c4 c12 c20 -c18 -c10 -c2 -c6 -c14 -c22 c16 c8",
          "c19 c11 c3 c5 c13 c21 -c17 -c9 -c1 -c7 -c15"),
         (11, "c22 -c20 c18 -c16 c14 -c12 c10 -c8 c6 -c4 c2",
          "c1 -c3 c5 -c7 c9 -c11 c13 -c15 c17 -c19 c21")],
    29: [(1, "c2 c6 c10 c14 c18 c22 c26 -c28 -c24 -c20 -c16 -c12 -c8 -c4",
          "c27 c23 c19 c15 c11 c7 c3 c1 c5 c9 c13 c17 c21 c25")],
}
# Middle-value signs written for the worked rows (W_1 ends "- m", W_2 "+ m",
# W_11 "- m"), and the start of the cosine row p = 14 of length 29.
PRINTED_ODD_MIDDLE = {(17, 1): -1, (19, 1): -1, (23, 1): -1, (23, 2): 1, (23, 11): -1}
PRINTED_29_ROW14_START = "c28 -c26"

# Length 26: cos(k pi/13), sin(k pi/13) for k = 1..6.
COS13 = ["0.970941817426052", "0.8854560256532099", "0.7485107481711012",
         "0.5680647467311558", "0.35460488704253573", "0.12053668025532298"]
SIN13 = ["0.23931566428755777", "0.46472317204376856", "0.6631226582407952",
         "0.8229838658936565", "0.9350162426854148", "0.992708874098054"]


def trig13(k):
    """(cos sign, sin sign, table index) of the angle k pi/13."""
    k %= 26
    assert k % 13 != 0
    if k >= 13:
        cs, ss, i = trig13(k - 13)
        return -cs, -ss, i
    if k >= 7:
        return -1, 1, 13 - k
    return 1, 1, k


def rows26(p):
    """Signed cos13 / sin13 indices of the sums A and B of output pair p."""
    ks = [p * (6 - j) for j in range(6)]
    a = [(trig13(k)[0], trig13(k)[2]) for k in ks]
    b = [(trig13(k)[1], trig13(k)[2]) for k in ks]
    return a, b


# The worked rows p = 1 and p = 2, with "cN" for cos13(N) and "sN" for sin13(N).
PRINTED_26 = {
    1: ("c6 c5 c4 c3 c2 c1", "s6 s5 s4 s3 s2 s1"),
    2: ("-c1 -c3 -c5 c6 c4 c2", "s1 s3 s5 s6 s4 s2"),
}


def check_literals():
    cos_literals.check()
    for n_len, lits in ODD_LITERALS.items():
        assert len(lits) == n_len - 1, n_len
    for lit64, lit32 in zip(ODD_LITERALS[29], F32_29):
        if genlib.f32(float(lit64)) != genlib.f32(float(lit32)):
            sys.exit(f"length 29: {lit32} is not the float of {lit64}")
    for n_len, lits in ODD_LITERALS.items():
        for i, lit in enumerate(lits, start=1):
            exact = genlib.cos_pi(i, 2 * n_len)
            want = ODD_ULPS[n_len].get(i, 0)
            got = genlib.ulps_off(lit, exact)
            if (abs(got) if n_len == 29 else got) != want:
                sys.exit(f"length {n_len}: c{i} = {lit} is {got} ulps off, expected {want}")
            if genlib.f32(float(lit)) != genlib.nearest_f32(exact):
                sys.exit(f"length {n_len}: float of c{i} is not the float nearest to the cosine")


def check_rules():
    for n_len, rows in PRINTED_ODD.items():
        for p, w_text, x_text in rows:
            w, x, middle = odd_rows(n_len, p)
            if w != parse_signed(w_text) or x != parse_signed(x_text):
                sys.exit(f"length {n_len} pair {p}: rule gives {w} / {x}")
            if PRINTED_ODD_MIDDLE.get((n_len, p), middle) != middle:
                sys.exit(f"length {n_len} pair {p}: middle sign {middle}")
    w14, _, _ = odd_rows(29, 14)
    if w14[:2] != parse_signed(PRINTED_29_ROW14_START):
        sys.exit(f"length 29 pair 14 starts {w14[:2]}")
    for n_len in ODD_LITERALS:
        for p in range(1, (n_len - 1) // 2 + 1):
            w, x, _ = odd_rows(n_len, p)
            # No sum may start with a subtraction.
            assert w[0][0] == 1 and x[0][0] == 1, (n_len, p)
    for p, (a_text, b_text) in PRINTED_26.items():
        a, b = rows26(p)
        if a != parse_signed(a_text) or b != parse_signed(b_text.replace("s", "c")):
            sys.exit(f"length 26 pair {p}: rule gives {a} / {b}")


BANNER = "// Generated by tools/gen_dct4_butterflies.py; do not edit."


def odd_header(n_len):
    m = (n_len - 1) // 2
    out = []
    emit = out.append
    emit(BANNER)
    emit("//")
    emit(f"// Dct4Butterfly{n_len}: unnormalised DCT-IV of the prime length {n_len}. Each")
    emit("// mirrored pair is folded into a sum and a difference scaled by sqrt(1/2),")
    emit("// rotated by (M - j) pi/(2N), and every output pair (2p-1, 2p) shares one")
    emit("// cosine sum W_p and one sine sum X_p over the rotated pairs, accumulated")
    emit("// from the first pair upwards with the scaled middle value last. The")
    emit("// literals c_i = cos(i pi/(2N)) are copied, not recomputed (some are a few")
    emit("// ulps off the nearest double on purpose); the f32 kernel uses each rounded")
    emit("// to float.")
    out += genlib.butterfly_open(f"Dct4Butterfly{n_len}", n_len) + genlib.kernel_open(n_len)
    out += genlib.constant_lines(ODD_LITERALS[n_len])
    emit(f"        const T r = static_cast<T>({SQRT_HALF});")
    for j in range(m):
        emit(f"        const V a{j} = (x[{j}] + x[{n_len - 1 - j}]) * r;")
        emit(f"        const V b{j} = (x[{j}] - x[{n_len - 1 - j}]) * r;")
    emit(f"        const V m = x[{m}] * r;")
    for j in range(m):
        t = m - j
        emit(f"        const V u{j} = a{j} * c{t} + b{j} * c{n_len - t};")
        emit(f"        const V v{j} = a{j} * c{n_len - t} - b{j} * c{t};")
    emit(f"        y[0] = {genlib.chain('u0', [('+', f'u{j}') for j in range(1, m)] + [('+', 'm')])};")
    for p in range(1, m + 1):
        w, x, middle = odd_rows(n_len, p)
        w_terms = [(s, f"u{j} * c{i}") for j, (s, i) in enumerate(w)] + [(middle, "m")]
        x_terms = [(s, f"v{j} * c{i}") for j, (s, i) in enumerate(x)]
        emit(f"        const V w{p} = {genlib.signed_sum(w_terms)};")
        emit(f"        const V x{p} = {genlib.signed_sum(x_terms)};")
        emit(f"        y[{2 * p - 1}] = w{p} - x{p};")
        emit(f"        y[{2 * p}] = w{p} + x{p};")
    out += ["    }", "};", ""] + genlib.butterfly_close(f"Dct4Butterfly{n_len}")
    return "\n".join(out) + "\n"


def odd_source(n_len):
    return genlib.butterfly_source(BANNER, f"type4/butterfly{n_len}.h", f"Dct4Butterfly{n_len}")


def header26():
    out = []
    emit = out.append
    emit(BANNER)
    emit("//")
    emit("// Dct4Butterfly26: unnormalised DCT-IV of length 26. Each mirrored pair")
    emit("// (x[m], x[25-m]) is read as x[m] - i x[25-m] and rotated by (2m+1) pi/104")
    emit("// from the table; the 13 rotated values are then summed about the centre")
    emit("// one (index 6) with cos and sin of k pi/13, whose literals are copied, not")
    emit("// recomputed. The outputs come straight out of those sums: the factor i^t")
    emit("// of each output pair is only a choice of signs and operands.")
    out += genlib.butterfly_open("Dct4Butterfly26", 26, std_includes=("array",))
    emit("    // twiddles: (cos, sin) of (2m+1) pi/104 for m = 0..12, interleaved.")
    emit("    explicit Dct4Butterfly26(std::array<T, 26> twiddles) : tw_(twiddles) {}")
    emit("")
    emit("    const std::array<T, 26>& twiddles() const { return tw_; }")
    emit("")
    out += genlib.kernel_open(26)
    out += genlib.constant_lines(COS13) + genlib.constant_lines(SIN13, name="s")
    for m in range(13):
        emit(f"        const V u{m} = tw_[{2 * m}] * x[{m}] + tw_[{2 * m + 1}] * x[{25 - m}];")
        emit(f"        const V w{m} = tw_[{2 * m + 1}] * x[{m}] - tw_[{2 * m}] * x[{25 - m}];")
    for j in range(6):
        emit(f"        const V su{j} = u{j} + u{12 - j};")
        emit(f"        const V du{j} = u{j} - u{12 - j};")
        emit(f"        const V sw{j} = w{j} + w{12 - j};")
        emit(f"        const V dw{j} = w{j} - w{12 - j};")
    emit(f"        y[0] = {genlib.chain('su0', [('+', f'su{j}') for j in range(1, 6)] + [('+', 'u6')])};")
    alt = [("-" if j % 2 else "+", f"sw{j}") for j in range(1, 6)] + [("+", "w6")]
    emit(f"        y[25] = {genlib.chain('sw0', alt)};")
    for p in range(1, 13):
        a, b = rows26(p)
        s_name, d_name, centre = ("sw", "du", "w6") if p % 2 else ("su", "dw", "u6")
        a_terms = [(s, f"c{i} * {s_name}{j}") for j, (s, i) in enumerate(a)] + [(1, centre)]
        b_terms = [(s, f"s{i} * {d_name}{j}") for j, (s, i) in enumerate(b)]
        emit(f"        const V a{p} = {genlib.signed_sum(a_terms)};")
        emit(f"        const V b{p} = {genlib.signed_sum(b_terms)};")
        first, second = {
            1: (f"a{p} + b{p}", f"b{p} - a{p}"),
            2: (f"b{p} - a{p}", f"-(a{p} + b{p})"),
            3: (f"-(a{p} + b{p})", f"a{p} - b{p}"),
            0: (f"a{p} - b{p}", f"a{p} + b{p}"),
        }[p % 4]
        emit(f"        y[{2 * p - 1}] = {first};")
        emit(f"        y[{2 * p}] = {second};")
    emit("    }")
    emit("")
    emit("private:")
    emit("    std::array<T, 26> tw_;")
    emit("};")
    emit("")
    emit("// The table above, from sincospi of T at -(2m+1)/104.")
    emit("template <class T>")
    emit("std::array<T, 26> make_dct4_butterfly26_twiddles();")
    emit("")
    out += genlib.butterfly_close("Dct4Butterfly26")
    return "\n".join(out) + "\n"


def source26():
    return (
        f"{BANNER}\n"
        '#include "type4/butterfly26.h"\n'
        "\n"
        '#include "twiddles.h"\n'
        "\n"
        "namespace kelto {\n"
        "\n"
        "template <class T>\n"
        "std::array<T, 26> make_dct4_butterfly26_twiddles() {\n"
        "    std::array<T, 26> out{};\n"
        "    for (int m = 0; m < 13; ++m) {\n"
        "        const Complex<T> c = tw<T>(static_cast<T>(2 * m + 1) / T(104));\n"
        "        out[2 * m] = c.re;\n"
        "        out[2 * m + 1] = c.im;\n"
        "    }\n"
        "    return out;\n"
        "}\n"
        "\n"
        "template class Dct4Butterfly26<float>;\n"
        "template class Dct4Butterfly26<double>;\n"
        "template std::array<float, 26> make_dct4_butterfly26_twiddles<float>();\n"
        "template std::array<double, 26> make_dct4_butterfly26_twiddles<double>();\n"
        "\n"
        "}  // namespace kelto\n"
    )


def files():
    out = {}
    for n_len in ODD_LITERALS:
        out.update(genlib.butterfly_files("src/type4", n_len, odd_header(n_len), odd_source(n_len)))
    out["src/type4/butterfly26.h"] = header26()
    out["src/type4/butterfly26.cpp"] = source26()
    return out


def main():
    check_rules()
    check_literals()
    genlib.emit(files())


if __name__ == "__main__":
    main()
