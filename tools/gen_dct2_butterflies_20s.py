#!/usr/bin/env python3
"""Writes the rule-bound DCT-II butterflies of lengths 22, 23, 26 and 29 as
src/type2/butterfly<N>.{h,cpp}.

Lengths 23 and 29 are prime: the block is folded around its middle input into
sums s and differences d of mirrored pairs, and every output k >= 1 is one
chain over the pairs n = 0..h-1 of v[n] * w(k, n) (v = s for even k, d for odd
k), taken from n = 0 upwards, the middle input added last for even k. The
weights carry the output sign sigma(k) = +1 for k mod 4 in {0, 1}, -1
otherwise, w(k, n) = sigma(k) cos(pi (2n+1) k / (2N)), and the finished chain
is multiplied by sigma(k) again (a negation), which fixes the signs of exact
zeros.

Lengths 22 and 26 (2M with M = 11, 13 prime) fold the block into M sums and M
differences scaled by sqrt(1/2) with a fixed sign pattern, run one M-point
DCT-II over each (folded direct evaluation with the plain cosine weights, the
middle term added or subtracted last), and split the second result into the
odd outputs by sums and differences.

The rows printed below pin the rules; the script refuses to write anything if
the rules disagree with them or a literal strays from its cosine.

Run from the repository root:
  python3 tools/gen_dct2_butterflies_20s.py          write the files
  python3 tools/gen_dct2_butterflies_20s.py --check  exit non-zero if a
                                                     checked-in file differs
"""
import os
import struct
import sys
from decimal import Decimal, localcontext

import genlib

SCRIPT = "tools/gen_dct2_butterflies_20s.py"

SQRT_HALF = "0.7071067811865476"

# cos(j*pi/(2M)), j = 1..M-1, of the M-point steps inside lengths 22 and 26,
# and cos(j*pi/(2N)), j = 1..N-1, of the prime lengths 23 and 29. Several are
# deliberately not the nearest double: they are copied, never recomputed.
LITERALS = {
    11: ["0.9898214418809327", "0.9594929736144974", "0.9096319953545183",
         "0.8412535328311812", "0.7557495743542583", "0.6548607339452851",
         "0.5406408174555976", "0.4154150130018864", "0.2817325568414297",
         "0.142314838273285"],
    13: ["0.992708874098054", "0.970941817426052", "0.9350162426854148",
         "0.8854560256532099", "0.8229838658936565", "0.7485107481711012",
         "0.6631226582407952", "0.5680647467311558", "0.46472317204376856",
         "0.35460488704253573", "0.23931566428755777", "0.12053668025532298"],
    23: ["0.9976687691905392", "0.9906859460363308", "0.9790840876823229",
         "0.9629172873477992", "0.9422609221188205", "0.9172113015054529",
         "0.8878852184023752", "0.8544194045464886", "0.8169698930104421",
         "0.7757112907044199", "0.7308359642781241", "0.6825531432186541",
         "0.6310879443260528", "0.5766803221148671", "0.5195839500354336",
         "0.46006503773115215", "0.39840108984624145", "0.3348796121709863",
         "0.2697967711570243", "0.20345601305263383", "0.1361666490962466",
         "0.06824241336467093"],
    29: ["0.9985334138511238", "0.9941379571543596", "0.9868265225415261",
         "0.9766205557100867", "0.9635499925192229", "0.9476531711828025",
         "0.9289767198167914", "0.907575419670957", "0.8835120444460229",
         "0.8568571761675893", "0.8276889981568906", "0.7960930657056438",
         "0.7621620551276365", "0.7259954919231307", "0.6876994588534233",
         "0.6473862847818277", "0.6051742151937651", "0.5611870653623825",
         "0.5155538571770217", "0.4684084406997901", "0.41988910156026454",
         "0.3701381553399144", "0.31930153013597995", "0.26752833852922087",
         "0.21497044021102407", "0.1617819965527647", "0.10811901842394177",
         "0.05413890858541746"],
}

# ---------------------------------------------------------------------------
# Rules


def plain_term(n_len, k, n):
    """(sign, j) with cos(pi (2n+1) k / (2 n_len)) = sign * c_j."""
    r = (k * (2 * n + 1)) % (4 * n_len)
    if r > 2 * n_len:
        r = 4 * n_len - r
    assert r not in (0, n_len, 2 * n_len)
    return (1, r) if r < n_len else (-1, 2 * n_len - r)


def sigma(k):
    return 1 if k % 4 in (0, 1) else -1


def prime_row(n_len, k):
    """Signed constant indices w(k, 0..h-1) of a prime length, sigma applied."""
    h = (n_len - 1) // 2
    return [(sigma(k) * s, j) for s, j in (plain_term(n_len, k, n) for n in range(h))]


def inner_row(m_len, k):
    """Signed constant indices of output k of the M-point step, then the sign
    of the middle term (0 for odd k)."""
    h = (m_len - 1) // 2
    terms = [plain_term(m_len, k, n) for n in range(h)]
    middle = 0 if k % 2 else (1 if k % 4 == 0 else -1)
    return terms, middle


def fold_direct(n):
    """True when z[n] takes x[n] - x[partner], False for the reversed order."""
    return n % 4 in (0, 3)


def odd_outputs(m_len):
    """(j, index of Z[j] + Z[M-j], index of Z[j] - Z[M-j]) for j = 1..(M-1)/2."""
    return [(j, m_len - 2 * j, m_len + 2 * j) for j in range(1, (m_len + 1) // 2)]


# ---------------------------------------------------------------------------
# Rows as printed


def parse(text):
    """'+c1 -c8 ... -m' into ([(sign, j)...], middle sign)."""
    terms, middle = [], 0
    for tok in text.split():
        sign = 1 if tok[0] == "+" else -1
        if tok[1:] == "m":
            middle = sign
        else:
            terms.append((sign, int(tok[2:])))
    return terms, middle


# The M-point steps of lengths 22 and 26, every output.
PRINTED_INNER = {
    11: {
        1: "+c1 +c3 +c5 +c7 +c9", 2: "+c2 +c6 +c10 -c8 -c4 -m",
        3: "+c3 +c9 -c7 -c1 -c5", 4: "+c4 -c10 -c2 -c6 +c8 +m",
        5: "+c5 -c7 -c3 +c9 +c1", 6: "+c6 -c4 -c8 +c2 +c10 -m",
        7: "+c7 -c1 +c9 +c5 -c3", 8: "+c8 -c2 +c4 -c10 -c6 +m",
        9: "+c9 -c5 +c1 -c3 +c7", 10: "+c10 -c8 +c6 -c4 +c2 -m",
    },
    13: {
        1: "+c1 +c3 +c5 +c7 +c9 +c11", 2: "+c2 +c6 +c10 -c12 -c8 -c4 -m",
        3: "+c3 +c9 -c11 -c5 -c1 -c7", 4: "+c4 +c12 -c6 -c2 -c10 +c8 +m",
        5: "+c5 -c11 -c1 -c9 +c7 +c3", 6: "+c6 -c8 -c4 +c10 +c2 -c12 -m",
        7: "+c7 -c5 -c9 +c3 +c11 -c1", 8: "+c8 -c2 +c12 +c4 -c6 -c10 +m",
        9: "+c9 -c1 +c7 +c11 -c3 +c5", 10: "+c10 -c4 +c2 -c8 -c12 +c6 -m",
        11: "+c11 -c7 +c3 -c1 +c5 -c9", 12: "+c12 -c10 +c8 -c6 +c4 -c2 +m",
    },
}

# The fold of lengths 22 and 26: '+' for x[n] - x[partner], '-' reversed.
PRINTED_FOLD = {
    22: "+ - - + + - - + + - -",
    26: "+ - - + + - - + + - - + +",
}

# Where Z[j] + Z[M-j] and Z[j] - Z[M-j] go, j = 1, 2, ...
PRINTED_ODD = {
    22: [(9, 13), (7, 15), (5, 17), (3, 19), (1, 21)],
    26: [(11, 15), (9, 17), (7, 19), (5, 21), (3, 23), (1, 25)],
}

# The worked rows of the prime lengths, sigma applied (before the final sign).
PRINTED_PRIME = {
    23: {
        1: "+c1 +c3 +c5 +c7 +c9 +c11 +c13 +c15 +c17 +c19 +c21",
        2: "-c2 -c6 -c10 -c14 -c18 -c22 +c20 +c16 +c12 +c8 +c4",
        3: "-c3 -c9 -c15 -c21 +c19 +c13 +c7 +c1 +c5 +c11 +c17",
        4: "+c4 +c12 +c20 -c18 -c10 -c2 -c6 -c14 -c22 +c16 +c8",
        21: "+c21 -c17 +c13 -c9 +c5 -c1 +c3 -c7 +c11 -c15 +c19",
        22: "-c22 +c20 -c18 +c16 -c14 +c12 -c10 +c8 -c6 +c4 -c2",
    },
    29: {
        1: "+c1 +c3 +c5 +c7 +c9 +c11 +c13 +c15 +c17 +c19 +c21 +c23 +c25 +c27",
        2: "-c2 -c6 -c10 -c14 -c18 -c22 -c26 +c28 +c24 +c20 +c16 +c12 +c8 +c4",
        3: "-c3 -c9 -c15 -c21 -c27 +c25 +c19 +c13 +c7 +c1 +c5 +c11 +c17 +c23",
        4: "+c4 +c12 +c20 +c28 -c22 -c14 -c6 -c2 -c10 -c18 -c26 +c24 +c16 +c8",
        27: "-c27 +c23 -c19 +c15 -c11 +c7 -c3 +c1 -c5 +c9 -c13 +c17 -c21 +c25",
        28: "+c28 -c26 +c24 -c22 +c20 -c18 +c16 -c14 +c12 -c10 +c8 -c6 +c4 -c2",
    },
}

# Outputs negated at the end, as printed.
PRINTED_NEGATED = {
    23: [2, 3, 6, 7, 10, 11, 14, 15, 18, 19, 22],
    29: [2, 3, 6, 7, 10, 11, 14, 15, 18, 19, 22, 23, 26, 27],
}


PI = Decimal("3.14159265358979323846264338327950288419716939937510582097494")


def cos_pi(num, den):
    """cos(pi num/den) to about 40 digits, for 0 <= num/den <= 1/2."""
    with localcontext() as ctx:
        ctx.prec = 50
        x = PI * num / den
        term, total, i = Decimal(1), Decimal(1), 0
        while abs(term) > Decimal("1e-45"):
            i += 2
            term = -term * x * x / (i * (i - 1))
            total += term
        return total


def ulps_from_cos(literal, num, den):
    """Distance of a 64-bit literal from cos(pi num/den), in its own ulps."""
    v = float(literal)
    bits = struct.unpack("<q", struct.pack("<d", v))[0]
    ulp = struct.unpack("<d", struct.pack("<q", bits + 1))[0] - v
    return float(abs(Decimal(v) - cos_pi(num, den)) / Decimal(ulp))


def check():
    for m_len, rows in PRINTED_INNER.items():
        for k in range(1, m_len):
            if inner_row(m_len, k) != parse(rows[k]):
                sys.exit(f"{m_len}-point step, output {k}: rule gives {inner_row(m_len, k)}, printed {rows[k]}")
    for n_len, text in PRINTED_FOLD.items():
        want = [t == "+" for t in text.split()]
        got = [fold_direct(n) for n in range(n_len // 2)]
        if got != want:
            sys.exit(f"length {n_len}: fold signs {got}, printed {want}")
    for n_len, pairs in PRINTED_ODD.items():
        got = [(a, b) for _, a, b in odd_outputs(n_len // 2)]
        if got != pairs:
            sys.exit(f"length {n_len}: odd outputs {got}, printed {pairs}")
    for n_len, rows in PRINTED_PRIME.items():
        for k, text in rows.items():
            want, _ = parse(text)
            if prime_row(n_len, k) != want:
                sys.exit(f"length {n_len} output {k}: rule gives {prime_row(n_len, k)}, printed {want}")
        negated = [k for k in range(1, n_len) if sigma(k) < 0]
        if negated != PRINTED_NEGATED[n_len]:
            sys.exit(f"length {n_len}: negated outputs {negated}, printed {PRINTED_NEGATED[n_len]}")
        for k in range(1, n_len):
            # Every chain starts with sigma(k) c_k on the outermost pair.
            assert prime_row(n_len, k)[0] == (sigma(k), k)
    for length, lits in LITERALS.items():
        assert len(lits) == length - 1
        for j, lit in enumerate(lits, start=1):
            # A few ulps off on purpose, never more.
            if ulps_from_cos(lit, j, 2 * length) > 12:
                sys.exit(f"literal c{j} of length {length} is not cos({j} pi/{2 * length})")


# ---------------------------------------------------------------------------
# Emission


def chain(first, rest):
    """Left-to-right accumulation: first, then (op, operand) pairs."""
    expr = first
    for i, (op, operand) in enumerate(rest):
        expr = f"({expr}) {op} {operand}" if i > 0 else f"{expr} {op} {operand}"
    return expr


def constants(length, indent):
    return [f"{indent}const T c{j} = static_cast<T>({lit});" for j, lit in enumerate(LITERALS[length], start=1)]


def prime_header(n_len):
    h = (n_len - 1) // 2
    out = []
    emit = out.append
    emit(f"// Generated by {SCRIPT} from the folding rule; do not edit.")
    emit("//")
    emit(f"// Dct2Butterfly{n_len}: unnormalised DCT-II of length {n_len} by folded direct")
    emit("// evaluation. The inputs are folded into sums and differences of mirrored")
    emit("// pairs; every output accumulates its products from the outermost pair")
    emit("// inwards, the middle input last. The weights carry the output's sign")
    emit("// (+ for k mod 4 in {0, 1}, - otherwise) and the finished sum is negated")
    emit("// where that sign is -, which fixes the signs of exact zeros. The cosine")
    emit("// literals are copied, not recomputed: some sit a few ulps off the nearest")
    emit("// double on purpose, and the f32 kernel uses each rounded to float.")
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
    out.extend(constants(n_len, "        "))
    for n in range(h):
        emit(f"        const V s{n} = x[{n}] + x[{n_len - 1 - n}];")
    for n in range(h):
        emit(f"        const V d{n} = x[{n}] - x[{n_len - 1 - n}];")
    emit(f"        const V m = x[{h}];")
    emit(f"        y[0] = {chain('s0', [('+', f's{n}') for n in range(1, h)] + [('+', 'm')])};")
    for k in range(1, n_len):
        v = "d" if k % 2 else "s"
        terms = prime_row(n_len, k)
        sign, j = terms[0]
        first = f"{v}0 * c{j}" if sign > 0 else f"-({v}0 * c{j})"
        rest = [("+" if s > 0 else "-", f"{v}{n} * c{j}") for n, (s, j) in enumerate(terms[1:], start=1)]
        if k % 2 == 0:
            rest.append(("+", "m"))
        expr = chain(first, rest)
        emit(f"        y[{k}] = {expr};" if sigma(k) > 0 else f"        y[{k}] = -({expr});")
    emit("    }")
    emit("};")
    emit("")
    emit(f"// The portable executor of length {n_len} as its cache cell builds it.")
    emit("template <class T>")
    emit(f"ExecutorHandle<T> make_dct2_butterfly{n_len}();")
    emit("")
    emit(f"extern template class Dct2Butterfly{n_len}<float>;")
    emit(f"extern template class Dct2Butterfly{n_len}<double>;")
    emit("")
    emit("}  // namespace kelto")
    return "\n".join(out) + "\n"


def folded_pair_header(n_len):
    m_len = n_len // 2
    h = (m_len - 1) // 2
    an = "an" if m_len == 11 else "a"
    out = []
    emit = out.append
    emit(f"// Generated by {SCRIPT} from the folding rule; do not edit.")
    emit("//")
    emit(f"// Dct2Butterfly{n_len}: unnormalised DCT-II of length {n_len}. The block is folded")
    emit(f"// into {m_len} sums and {m_len} differences of mirrored inputs; the sums go through")
    emit(f"// {an} {m_len}-point DCT-II and give the even outputs. The differences ({an} {m_len}-point")
    emit("// DCT-IV) are scaled by sqrt(1/2) with a fixed sign pattern and go through")
    emit(f"// the same {m_len}-point DCT-II; sums and differences of pairs of its results")
    emit(f"// give the odd outputs. The {m_len}-point DCT-II is folded direct evaluation with")
    emit("// copied cosine literals (some a few ulps off the nearest double on purpose);")
    emit("// the f32 kernel uses each rounded to float.")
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
    emit(f"        const T s = static_cast<T>({SQRT_HALF});")
    emit(f"        V a[{m_len}];")
    emit(f"        V z[{m_len}];")
    for n in range(m_len):
        emit(f"        a[{n}] = x[{n}] + x[{n_len - 1 - n}];")
    for n in range(m_len):
        lo, hi = (n, n_len - 1 - n) if fold_direct(n) else (n_len - 1 - n, n)
        emit(f"        z[{n}] = (x[{lo}] - x[{hi}]) * s;")
    emit(f"        V ya[{m_len}];")
    emit(f"        V yz[{m_len}];")
    emit(f"        dct{m_len}(a, ya);")
    emit(f"        dct{m_len}(z, yz);")
    for k in range(m_len):
        emit(f"        y[{2 * k}] = ya[{k}];")
    emit(f"        y[{m_len}] = yz[0];")
    for j, plus, minus in odd_outputs(m_len):
        emit(f"        y[{plus}] = yz[{j}] + yz[{m_len - j}];")
        emit(f"        y[{minus}] = yz[{j}] - yz[{m_len - j}];")
    emit("    }")
    emit("")
    emit("private:")
    emit(f"    // The unnormalised {m_len}-point DCT-II of u.")
    emit("    template <class V>")
    emit(f"    static void dct{m_len}(const V (&u)[{m_len}], V (&out)[{m_len}]) {{")
    out.extend(constants(m_len, "        "))
    for n in range(h):
        emit(f"        const V p{n} = u[{n}] + u[{m_len - 1 - n}];")
    for n in range(h):
        emit(f"        const V q{n} = u[{n}] - u[{m_len - 1 - n}];")
    emit(f"        const V p{h} = u[{h}];")
    emit(f"        out[0] = {chain('p0', [('+', f'p{n}') for n in range(1, h + 1)])};")
    for k in range(1, m_len):
        v = "q" if k % 2 else "p"
        terms, middle = inner_row(m_len, k)
        sign, j = terms[0]
        assert sign == 1
        rest = [("+" if s > 0 else "-", f"{v}{n} * c{j}") for n, (s, j) in enumerate(terms[1:], start=1)]
        if middle:
            rest.append(("+" if middle > 0 else "-", f"p{h}"))
        emit(f"        out[{k}] = {chain(f'{v}0 * c{j}', rest)};")
    emit("    }")
    emit("};")
    emit("")
    emit(f"// The portable executor of length {n_len} as its cache cell builds it.")
    emit("template <class T>")
    emit(f"ExecutorHandle<T> make_dct2_butterfly{n_len}();")
    emit("")
    emit(f"extern template class Dct2Butterfly{n_len}<float>;")
    emit(f"extern template class Dct2Butterfly{n_len}<double>;")
    emit("")
    emit("}  // namespace kelto")
    return "\n".join(out) + "\n"


def source(n_len):
    return (
        f"// Generated by {SCRIPT}; do not edit.\n"
        f'#include "type2/butterfly{n_len}.h"\n'
        "\n"
        "#include <memory>\n"
        "\n"
        "namespace kelto {\n"
        "\n"
        "template <class T>\n"
        f"ExecutorHandle<T> make_dct2_butterfly{n_len}() {{\n"
        f"    return std::make_shared<const Dct2Butterfly{n_len}<T>>();\n"
        "}\n"
        "\n"
        f"template class Dct2Butterfly{n_len}<float>;\n"
        f"template class Dct2Butterfly{n_len}<double>;\n"
        f"template ExecutorHandle<float> make_dct2_butterfly{n_len}<float>();\n"
        f"template ExecutorHandle<double> make_dct2_butterfly{n_len}<double>();\n"
        "\n"
        "}  // namespace kelto\n"
    )


def files():
    out = {}
    for n_len in (22, 23, 26, 29):
        header = folded_pair_header(n_len) if n_len % 2 == 0 else prime_header(n_len)
        out[os.path.join("src", "type2", f"butterfly{n_len}.h")] = header
        out[os.path.join("src", "type2", f"butterfly{n_len}.cpp")] = source(n_len)
    return out


def main():
    check()
    genlib.emit(files())


if __name__ == "__main__":
    main()
