"""Shared by the kernel generators: write the generated files, or with
--check regenerate them into a temporary folder and fail if any checked-in
file differs from what the generator writes today; and the pieces every
generator needs the same way (exact cosines and rounding for the literal
checks, the parser of printed rows, the C++ text of sums, folds and file
frames). What a kernel computes stays in its generator."""
import difflib
import os
import struct
import sys
import tempfile
from decimal import Decimal, localcontext

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))


def emit(files):
    """files: {path relative to the repository root: text}."""
    if "--check" in sys.argv[1:]:
        sys.exit(check(files))
    for rel, text in files.items():
        path = os.path.join(ROOT, rel)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w") as f:
            f.write(text)
        print("wrote", rel)


def check(files):
    stale = 0
    with tempfile.TemporaryDirectory() as tmp:
        for rel, text in files.items():
            fresh = os.path.join(tmp, rel)
            os.makedirs(os.path.dirname(fresh), exist_ok=True)
            with open(fresh, "w") as f:
                f.write(text)
            with open(fresh) as f:
                want = f.read()
            try:
                with open(os.path.join(ROOT, rel)) as f:
                    have = f.read()
            except FileNotFoundError:
                have = ""
            if have != want:
                stale += 1
                sys.stdout.writelines(difflib.unified_diff(
                    have.splitlines(True), want.splitlines(True), rel + " (checked in)", rel + " (generated)"))
    name = os.path.basename(sys.argv[0])
    print(f"{name}: {len(files) - stale} of {len(files)} generated files up to date")
    return 1 if stale else 0


# ---------------------------------------------------------------------------
# Numbers. The literal checks need cosines well beyond double precision, and
# the 32-bit literals need correct rounding to float; both are done here with
# the standard library so every check always runs.

PI = Decimal("3.14159265358979323846264338327950288419716939937510582097494")


def cos_pi(num, den):
    """cos(pi num/den) to about 40 digits, for 0 <= num/den <= 1/2; exactly 0
    at 1/2, so that a sine or cosine of a right angle is a clean zero."""
    assert 0 <= 2 * num <= den
    if 2 * num == den:
        return Decimal(0)
    with localcontext() as ctx:
        ctx.prec = 50
        x = PI * num / den
        term, total, i = Decimal(1), Decimal(1), 0
        while abs(term) > Decimal("1e-45"):
            i += 2
            term = -term * x * x / (i * (i - 1))
            total += term
        return total


def sqrt_half():
    """sqrt(1/2) to about 40 digits."""
    with localcontext() as ctx:
        ctx.prec = 50
        return Decimal(2).sqrt() / 2


def cos_index(r, n):
    """cos(r pi/(2n)) as (sign, j) with 0 < j < n: sign * c_j in the table
    c_j = cos(j pi/(2n)). r must not be a multiple of n (those cosines are
    0 or +-1 and have no table entry)."""
    r %= 4 * n
    assert r % n != 0
    if r < n:
        return 1, r
    if r < 2 * n:
        return -1, 2 * n - r
    if r < 3 * n:
        return -1, r - 2 * n
    return 1, 4 * n - r


def folded_row(n, k):
    """Output k of the DCT-II of odd length n folded around its middle input:
    the weights cos(pi k (2j+1)/(2n)) of the mirrored pairs j = 0..h-1 as
    (sign, table index), and the weight cos(pi k/2) of the middle input
    (0 for odd k)."""
    h = (n - 1) // 2
    terms = [cos_index(k * (2 * j + 1), n) for j in range(h)]
    middle = 0 if k % 2 else (1 if k % 4 == 0 else -1)
    return terms, middle


def f32(v):
    """A double rounded to float (the value static_cast<float> gives)."""
    return struct.unpack("<f", struct.pack("<f", v))[0]


def next_f32(v, direction):
    """The float next to the float v, upwards for direction 1 (v > 0)."""
    bits = struct.unpack("<i", struct.pack("<f", v))[0]
    return struct.unpack("<f", struct.pack("<i", bits + direction))[0]


def nearest_f64(exact):
    """The double nearest to a Decimal (float() of a Decimal rounds once)."""
    return float(exact)


def nearest_f32(exact):
    """The float nearest to a Decimal, without rounding through a double
    first (that can land one float off)."""
    best = f32(float(exact))
    if Decimal(best) == exact:
        return best
    for cand in (next_f32(best, -1), next_f32(best, 1)):
        if abs(Decimal(cand) - exact) < abs(Decimal(best) - exact):
            best = cand
    return best


def ulps_off(literal, exact):
    """How many doubles a 64-bit literal sits from the double nearest to
    exact (signed: positive above)."""
    def bits(v):
        return struct.unpack("<q", struct.pack("<d", v))[0]
    return bits(float(literal)) - bits(nearest_f64(exact))


def f64_text(v):
    """A double as a C++ literal: Python's shortest round-trip text."""
    s = repr(v)
    return s if ("." in s or "e" in s) else s + ".0"


def f32_text(v):
    """A float as the shortest decimal that reads back to it (no suffix)."""
    for digits in range(1, 12):
        s = "%.*g" % (digits, v)
        if f32(float(s)) == v:
            return s if ("." in s or "e" in s) else s + ".0"
    raise AssertionError(v)


# ---------------------------------------------------------------------------
# Printed rows. Rows of signed table indices are printed as '+c1 -c8 c10 -m'
# (the sign may be left out, commas are allowed, 'm' is the middle input).


def parse_row(text):
    """A printed row as ([(sign, j), ...], the sign of m or 0 without m)."""
    terms, middle = [], 0
    for tok in text.replace(",", " ").split():
        sign = -1 if tok[0] == "-" else 1
        body = tok.lstrip("+-")
        if body == "m":
            middle = sign
        else:
            terms.append((sign, int(body.lstrip("c"))))
    return terms, middle


def same(what, got, want):
    """Stop the generator when a rule disagrees with what was printed."""
    if got != want:
        sys.exit(f"{what}: the rule gives {got}, the printed table {want}")


# ---------------------------------------------------------------------------
# C++ text. Every sum of a kernel is written left to right with explicit
# parentheses, so the grouping (and with it every rounding) is the one
# generated, whatever the compiler would have assumed.


def chain(first, rest):
    """Left-to-right sum: first, then each (op, term) in turn."""
    expr = first
    for i, (op, term) in enumerate(rest):
        expr = f"({expr}) {op} {term}" if i > 0 else f"{expr} {op} {term}"
    return expr


def signed_sum(terms):
    """terms: [(sign, term)]; the first is taken as is or negated."""
    sign, first = terms[0]
    first = first if sign > 0 else f"-({first})"
    return chain(first, [("+" if s > 0 else "-", t) for s, t in terms[1:]])


def fma_chain(first, terms):
    """first, then fmadd(a, V(c), acc) for each (a, c) in turn."""
    expr = first
    for a, c in terms:
        expr = f"fmadd({a}, V({c}), {expr})"
    return expr


INDENT = "        "


def constant_lines(literals, name="c", cast="static_cast<T>({})"):
    """const T c1 = static_cast<T>(lit); ... for a table numbered from 1."""
    return [f"{INDENT}const T {name}{j} = {cast.format(lit)};" for j, lit in enumerate(literals, start=1)]


def fold_lines(n, src="x", sums="s", diffs="d", middle="m"):
    """The fold of an odd block of length n around its middle input: sums
    s, differences d of the mirrored pairs from the outside in, and m."""
    h = (n - 1) // 2
    lines = [f"{INDENT}const V {sums}{j} = {src}[{j}] + {src}[{n - 1 - j}];" for j in range(h)]
    lines += [f"{INDENT}const V {diffs}{j} = {src}[{j}] - {src}[{n - 1 - j}];" for j in range(h)]
    lines.append(f"{INDENT}const V {middle} = {src}[{h}];")
    return lines


def butterfly_open(cls, n, std_includes=()):
    """A portable butterfly header from #pragma once to `public:` (the
    comment above it is the generator's own)."""
    lines = ["#pragma once", ""]
    if std_includes:
        lines += [f"#include <{name}>" for name in std_includes] + [""]
    lines += ['#include "butterflies.h"', "", "namespace kelto {", "", "template <class T>",
              f"class {cls} final : public ButterflyExecutor<T, {cls}<T>, {n}> {{", "public:"]
    return lines


def kernel_open(n):
    """The kernel member template of a portable butterfly, up to its body."""
    return ["    template <class V>", f"    void kernel(const V (&x)[{n}], V (&y)[{n}]) const {{"]


def butterfly_close(cls):
    """The end of a butterfly header: both instantiations live in the .cpp."""
    return [f"extern template class {cls}<float>;", f"extern template class {cls}<double>;", "",
            "}  // namespace kelto"]


def butterfly_source(banner, header, cls):
    """The .cpp of a header-only butterfly: its two instantiations."""
    return (f"{banner}\n"
            f'#include "{header}"\n'
            "\n"
            "namespace kelto {\n"
            "\n"
            f"template class {cls}<float>;\n"
            f"template class {cls}<double>;\n"
            "\n"
            "}  // namespace kelto\n")


def butterfly_files(folder, n, header, source):
    """The two files of a portable butterfly, as emit() takes them."""
    return {f"{folder}/butterfly{n}.h": header, f"{folder}/butterfly{n}.cpp": source}


def avx_kernel_open(n):
    """The kernel functor of an AVX butterfly, up to its first statement."""
    return ["template <class T>",
            f"struct Kernel{n} {{",
            "    template <class V>",
            f"    KELTO_AVX2 void operator()(const V (&x)[{n}], V (&y)[{n}]) const {{"]


def avx_executors(cls, n, kernel, make, precisions=("d", "f")):
    """The AVX executors of one length over a kernel functor, from the
    classes in the anonymous namespace to the end of the file. kernel is
    the functor type with {} for the element type; make the factory name
    without its d/f suffix."""
    types = {"d": "double", "f": "float"}
    lines = []
    for p in precisions:
        t = types[p]
        lines += [f"class {cls}{p.upper()} final : public AvxButterfly<{t}, {n}, {kernel.format(t)}> {{",
                  "    using AvxButterfly::AvxButterfly;",
                  "};"]
    lines += ["", "}  // namespace", ""]
    for p in precisions:
        t = types[p]
        lines += [f"ExecutorHandle<{t}> {make}{p}() {{",
                  f"    return std::make_shared<const {cls}{p.upper()}>({kernel.format(t)}{{}});",
                  "}"]
    lines += ["", "}  // namespace kelto"]
    return lines


def folded_block_table(name, ctype, lanes, n_len, weight):
    """The weight table of FoldedPrimeBlock (avx/type2/folded_prime_block.h):
    [j][n][l] is weight(k, n) as C++ text for output k = lanes*j + l and pair
    n of an odd length n_len; output 0 takes ones and outputs past n_len - 1
    zeros."""
    p = (n_len - 1) // 2
    regs = (n_len + lanes - 1) // lanes
    one, zero = ("1.0f", "0.0f") if ctype == "float" else ("1.0", "0.0")
    lines = [f"// Output {lanes}j + l of the one-block kernel takes pair n with weight [j][n][l].",
             f"alignas(32) constexpr {ctype} {name}[{regs}][{p}][{lanes}] = {{"]
    for j in range(regs):
        lines.append("    {")
        for n in range(p):
            ws = []
            for l in range(lanes):
                k = lanes * j + l
                ws.append(one if k == 0 else zero if k >= n_len else weight(k, n))
            lines.append("        {" + ", ".join(ws) + "},")
        lines.append("    },")
    lines += ["};", ""]
    return lines
