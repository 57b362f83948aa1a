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
import cos_literals
import genlib

SCRIPT = "tools/gen_dct2_butterflies_20s.py"

SQRT_HALF = "0.7071067811865476"

# cos(j*pi/(2M)), j = 1..M-1, of the M-point steps inside lengths 22 and 26,
# and cos(j*pi/(2N)), j = 1..N-1, of the prime lengths 23 and 29: the shared
# DCT-II tables (several deliberately not the nearest double).
LITERALS = {n: cos_literals.DCT2[n] for n in (11, 13, 23, 29)}

# ---------------------------------------------------------------------------
# Rules


def sigma(k):
    return 1 if k % 4 in (0, 1) else -1


def prime_row(n_len, k):
    """Signed constant indices w(k, 0..h-1) of a prime length, sigma applied."""
    return [(sigma(k) * s, j) for s, j in genlib.folded_row(n_len, k)[0]]


def fold_direct(n):
    """True when z[n] takes x[n] - x[partner], False for the reversed order."""
    return n % 4 in (0, 3)


def odd_outputs(m_len):
    """(j, index of Z[j] + Z[M-j], index of Z[j] - Z[M-j]) for j = 1..(M-1)/2."""
    return [(j, m_len - 2 * j, m_len + 2 * j) for j in range(1, (m_len + 1) // 2)]


# ---------------------------------------------------------------------------
# Rows as printed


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


def check():
    cos_literals.check()
    for m_len, rows in PRINTED_INNER.items():
        for k in range(1, m_len):
            genlib.same(f"{m_len}-point step, output {k}", genlib.folded_row(m_len, k), genlib.parse_row(rows[k]))
    for n_len, text in PRINTED_FOLD.items():
        genlib.same(f"length {n_len}: fold signs", [fold_direct(n) for n in range(n_len // 2)],
                    [t == "+" for t in text.split()])
    for n_len, pairs in PRINTED_ODD.items():
        genlib.same(f"length {n_len}: odd outputs", [(a, b) for _, a, b in odd_outputs(n_len // 2)], pairs)
    for n_len, rows in PRINTED_PRIME.items():
        for k, text in rows.items():
            genlib.same(f"length {n_len} output {k}", prime_row(n_len, k), genlib.parse_row(text)[0])
        genlib.same(f"length {n_len}: negated outputs", [k for k in range(1, n_len) if sigma(k) < 0],
                    PRINTED_NEGATED[n_len])
        for k in range(1, n_len):
            # Every chain starts with sigma(k) c_k on the outermost pair.
            assert prime_row(n_len, k)[0] == (sigma(k), k)


# ---------------------------------------------------------------------------
# Emission


def header_tail(n_len):
    """After the class: the factory the cache cell calls, the instantiations."""
    return ["",
            f"// The portable executor of length {n_len} as its cache cell builds it.",
            "template <class T>",
            f"ExecutorHandle<T> make_dct2_butterfly{n_len}();",
            ""] + genlib.butterfly_close(f"Dct2Butterfly{n_len}")


def prime_header(n_len):
    h = (n_len - 1) // 2
    cls = f"Dct2Butterfly{n_len}"
    out = [
        f"// Generated by {SCRIPT} from the folding rule; do not edit.",
        "//",
        f"// {cls}: unnormalised DCT-II of length {n_len} by folded direct",
        "// evaluation. The inputs are folded into sums and differences of mirrored",
        "// pairs; every output accumulates its products from the outermost pair",
        "// inwards, the middle input last. The weights carry the output's sign",
        "// (+ for k mod 4 in {0, 1}, - otherwise) and the finished sum is negated",
        "// where that sign is -, which fixes the signs of exact zeros. The cosine",
        "// literals are copied, not recomputed: some sit a few ulps off the nearest",
        "// double on purpose, and the f32 kernel uses each rounded to float.",
    ]
    out += genlib.butterfly_open(cls, n_len) + genlib.kernel_open(n_len)
    out += genlib.constant_lines(LITERALS[n_len]) + genlib.fold_lines(n_len)
    out.append(f"        y[0] = {genlib.chain('s0', [('+', f's{n}') for n in range(1, h)] + [('+', 'm')])};")
    for k in range(1, n_len):
        v = "d" if k % 2 else "s"
        terms = [(s, f"{v}{n} * c{j}") for n, (s, j) in enumerate(prime_row(n_len, k))]
        if k % 2 == 0:
            terms.append((1, "m"))
        expr = genlib.signed_sum(terms)
        out.append(f"        y[{k}] = {expr};" if sigma(k) > 0 else f"        y[{k}] = -({expr});")
    out += ["    }", "};"] + header_tail(n_len)
    return "\n".join(out) + "\n"


def folded_pair_header(n_len):
    m_len = n_len // 2
    h = (m_len - 1) // 2
    an = "an" if m_len == 11 else "a"
    cls = f"Dct2Butterfly{n_len}"
    out = [
        f"// Generated by {SCRIPT} from the folding rule; do not edit.",
        "//",
        f"// {cls}: unnormalised DCT-II of length {n_len}. The block is folded",
        f"// into {m_len} sums and {m_len} differences of mirrored inputs; the sums go through",
        f"// {an} {m_len}-point DCT-II and give the even outputs. The differences ({an} {m_len}-point",
        "// DCT-IV) are scaled by sqrt(1/2) with a fixed sign pattern and go through",
        f"// the same {m_len}-point DCT-II; sums and differences of pairs of its results",
        f"// give the odd outputs. The {m_len}-point DCT-II is folded direct evaluation with",
        "// copied cosine literals (some a few ulps off the nearest double on purpose);",
        "// the f32 kernel uses each rounded to float.",
    ]
    out += genlib.butterfly_open(cls, n_len) + genlib.kernel_open(n_len)
    emit = out.append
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
    out += genlib.constant_lines(LITERALS[m_len]) + genlib.fold_lines(m_len, "u", "p", "q", f"p{h}")
    emit(f"        out[0] = {genlib.chain('p0', [('+', f'p{n}') for n in range(1, h + 1)])};")
    for k in range(1, m_len):
        v = "q" if k % 2 else "p"
        terms, middle = genlib.folded_row(m_len, k)
        assert terms[0][0] == 1
        products = [(s, f"{v}{n} * c{j}") for n, (s, j) in enumerate(terms)]
        emit(f"        out[{k}] = {genlib.signed_sum(products + ([(middle, f'p{h}')] if middle else []))};")
    out += ["    }", "};"] + header_tail(n_len)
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
        out.update(genlib.butterfly_files("src/type2", n_len, header, source(n_len)))
    return out


def main():
    check()
    genlib.emit(files())


if __name__ == "__main__":
    main()
