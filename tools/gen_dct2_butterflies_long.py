#!/usr/bin/env python3
"""Writes the long straight-line DCT-II butterflies (lengths 42, 49, 64, 81)
as src/type2/butterfly<N>.{h,cpp}.

Each kernel is written once below as a Python function over an abstract
arithmetic. The same function runs twice: over Python floats, where its
outputs are checked against the direct DCT-II sum (so a wrong sign, index or
constant stops the script), and over symbols, where every operation becomes
one statement of the C++ kernel, in the same order and with the same
grouping. The tables the kernels rest on (the 42-point placement and
assembly, the 49-point angles, the 64-point twiddle angles, the 9-point rows
of the 81-point kernel) are written out here as data and checked against the
rules that produce them before anything is written.

Run from the repository root:
    python3 tools/gen_dct2_butterflies_long.py          # (re)write the files
    python3 tools/gen_dct2_butterflies_long.py --check  # exit 1 if they differ
"""
import math
import random
import sys

import genlib

# ---------------------------------------------------------------------------
# Literals, copied (never recomputed): some are deliberately not the nearest
# double, and the f32 kernels use each rounded to float.

SEVEN = {  # radix-7 constants
    "c1": "0.6234898018587335",    # cos(2pi/7)
    "c2": "-0.2225209339563144",   # cos(4pi/7)
    "c3": "-0.9009688679024191",   # cos(6pi/7)
    "s1": "0.7818314824680298",    # sin(2pi/7)
    "s2": "0.9749279121818236",    # sin(4pi/7)
    "s3": "0.4338837391175581",    # sin(6pi/7)
}
NINE = {  # length-9 constants
    "h3": "0.8660254037844386",    # sqrt(3)/2
    "cp9": "0.9396926207859083",   # cos(pi/9)
    "c2p9": "0.766044443118978",   # cos(2pi/9)
    "c4p9": "0.17364817766693041",  # cos(4pi/9)
    "sp9": "0.3420201433256687",   # sin(pi/9)
    "s2p9": "0.6427876096865393",  # sin(2pi/9)
    "s4p9": "0.984807753012208",   # sin(4pi/9)
}
SQRT_HALF = "0.7071067811865476"

# ---------------------------------------------------------------------------
# Two interpretations of one kernel.


class Num:
    """Float interpretation: literals and table entries are plain numbers."""

    def comment(self, text):
        pass

    def lit(self, text):
        return float(text)

    def table(self, i):
        return self.tab[i]

    def field(self, name):
        return self.fields[name]


class Sym:
    """A value of the generated kernel: a name and whether it is a constant
    (of type T) or a lane value (of type V)."""

    def __init__(self, em, code, const):
        self.em, self.code, self.const = em, code, const

    def _bin(self, other, op):
        if isinstance(other, (int, float)):
            other = self.em.literal(repr(float(other)))
        assert not (self.const and other.const), "constant folding is not generated"
        return self.em.op(f"{self.code} {op} {other.code}")

    def __add__(self, other):
        return self._bin(other, "+")

    def __sub__(self, other):
        return self._bin(other, "-")

    def __mul__(self, other):
        return self._bin(other, "*")

    def __rmul__(self, other):
        if isinstance(other, (int, float)):
            other = self.em.literal(repr(float(other)))
        return other._bin(self, "*")

    def __neg__(self):
        assert not self.const
        return self.em.op(f"-{self.code}")


class Emitter:
    """Symbolic interpretation: every operation becomes `const V tN = ...;`."""

    def __init__(self, n, table_name=None):
        self.n = n
        self.lines = []  # (name, expression)
        self.count = 0
        self.consts = {}
        self.table_name = table_name

    def comment(self, text):
        self.lines.append((None, text))

    def op(self, expr):
        name = f"t{self.count}"
        self.count += 1
        self.lines.append((name, expr))
        return Sym(self, name, False)

    def literal(self, text):
        if text not in self.consts:
            self.consts[text] = f"T({text})"
        return Sym(self, self.consts[text], True)

    def lit(self, text):
        return self.literal(text)

    def table(self, i):
        return Sym(self, f"k[{i}]", True)

    def field(self, name):
        return Sym(self, name, True)

    def inputs(self):
        return [Sym(self, f"x[{i}]", False) for i in range(self.n)]

    def body(self, outputs):
        """The kernel statements, dead values dropped."""
        assert len(outputs) == self.n and all(o is not None for o in outputs)
        live = set()
        for o in outputs:
            live.add(o.code)
        kept = []
        for name, expr in reversed(self.lines):
            if name is None:
                kept.append((name, expr))
            elif name in live:
                kept.append((name, expr))
                for tok in expr.replace("-", " ").replace("+", " ").replace("*", " ").split():
                    live.add(tok)
        kept.reverse()
        # A comment whose stage lost all its statements goes too.
        text = []
        for i, (name, expr) in enumerate(kept):
            if name is None:
                if i + 1 < len(kept) and kept[i + 1][0] is not None:
                    text.append(f"        // {expr}")
            else:
                text.append(f"        const V {name} = {expr};")
        for k, o in enumerate(outputs):
            text.append(f"        y[{k}] = {o.code};")
        return text


def direct_dct2(x):
    n = len(x)
    return [math.fsum(x[j] * math.cos(math.pi * k * (2 * j + 1) / (2 * n)) for j in range(n)) for k in range(n)]


def check_numerically(n, kernel, ctx):
    """The float run of `kernel` against the direct sum, on every unit
    impulse and a few random blocks."""
    rng = random.Random(n)
    blocks = [[1.0 if j == i else 0.0 for j in range(n)] for i in range(n)]
    blocks += [[rng.uniform(-1, 1) for _ in range(n)] for _ in range(4)]
    for x in blocks:
        got = kernel(ctx, list(x))
        want = direct_dct2(x)
        worst = max(abs(g - w) for g, w in zip(got, want))
        if worst > 1e-12 * n:
            sys.exit(f"length {n}: the kernel misses the direct sum by {worst}")


# ---------------------------------------------------------------------------
# Length 42: 2 x 3 x 7 with no twiddles.

PLACEMENT42 = {  # column j: leading member of the pair in rows z, f, s
    0: (31, 24, 3), 1: (40, 12, 15), 2: (28, 0, 27), 3: (16, 11, 39),
    4: (4, 23, 32), 5: (7, 35, 20), 6: (19, 36, 8),
}

ASSEMBLY42 = {
    0: "R0(U0)", 1: "I1(V2) - R1(V1)", 2: "-R2(U2) - I2(U1)", 3: "R3(V0) - I3(V0)",
    4: "R3(U1) - I3(U2)", 5: "-R2(V2) - I2(V1)", 6: "I1(U0)", 7: "R0(V2)",
    8: "I1(U2) - R1(U1)", 9: "-R2(V0) - I2(V0)", 10: "R3(U2) - I3(U1)", 11: "R3(V1) - I3(V2)",
    12: "-R2(U0)", 13: "R1(V1) + I1(V2)",
    14: "R0(U2)", 15: "I1(V0) - R1(V0)", 16: "-R2(U1) - I2(U2)", 17: "R3(V2) - I3(V1)",
    18: "-I3(U0)", 19: "I2(V1) - R2(V2)", 20: "R1(U1) + I1(U2)", 21: "R0(V0)",
    22: "I1(U1) - R1(U2)", 23: "-R2(V1) - I2(V2)", 24: "R3(U0)", 25: "-R3(V1) - I3(V2)",
    26: "I2(U1) - R2(U2)", 27: "R1(V0) + I1(V0)",
    28: "R0(U1)", 29: "I1(V1) - R1(V2)", 30: "-I2(U0)", 31: "R3(V2) + I3(V1)",
    32: "-R3(U1) - I3(U2)", 33: "I2(V0) - R2(V0)", 34: "I1(U1) + R1(U2)", 35: "R0(V1)",
    36: "-R1(U0)", 37: "R2(V1) - I2(V2)", 38: "R3(U2) + I3(U1)", 39: "-R3(V0) - I3(V0)",
    40: "I2(U2) - R2(U1)", 41: "I1(V1) + R1(V2)",
}


def check_42():
    cells = {}
    for n in range(21):
        pair = (n, 41 - n)
        lead = [m for m in pair if m % 4 in (0, 3)]
        if len(lead) != 1 or (2 * lead[0] + 1) % 8 not in (1, 7):
            sys.exit(f"length 42: pair {pair} has no single leading member")
        g = n if n % 2 == 0 else 41 - n
        cells[((2 * g + 1) % 3, (4 * g + 2) % 7)] = lead[0]
    for j, rows in PLACEMENT42.items():
        for i, lead in enumerate(rows):
            if cells.get((i, j)) != lead:
                sys.exit(f"length 42: placement row {i} column {j} is {lead}, the rule gives {cells.get((i, j))}")
    # Each row of the assembly reads the rows named by k mod 6 and the
    # radix-7 index given by k mod 7.
    row_of = {0: {"U0"}, 2: {"U1", "U2"}, 4: {"U1", "U2"}, 3: {"V0"}, 1: {"V1", "V2"}, 5: {"V1", "V2"}}
    for k, text in ASSEMBLY42.items():
        m = min(k % 7, 7 - k % 7)
        for tok in text.replace("-", " ").replace("+", " ").split():
            name, row = tok[:2], tok[3:5]
            if int(name[1]) != m or row not in row_of[k % 6]:
                sys.exit(f"length 42: output {k} reads {tok}")


def radix7(ctx, w):
    a = [None] + [w[p] + w[7 - p] for p in (1, 2, 3)]
    b = [None] + [w[p] - w[7 - p] for p in (1, 2, 3)]
    c1, c2, c3 = ctx.lit(SEVEN["c1"]), ctx.lit(SEVEN["c2"]), ctx.lit(SEVEN["c3"])
    s1, s2, s3 = ctx.lit(SEVEN["s1"]), ctx.lit(SEVEN["s2"]), ctx.lit(SEVEN["s3"])
    return {
        "R0": w[0] + a[1] + a[2] + a[3],
        "R1": w[0] + a[1] * c1 + a[2] * c2 + a[3] * c3,
        "R2": w[0] + a[1] * c2 + a[2] * c3 + a[3] * c1,
        "R3": w[0] + a[1] * c3 + a[2] * c1 + a[3] * c2,
        "I1": b[1] * s1 + b[2] * s2 + b[3] * s3,
        "I2": b[1] * s2 - b[2] * s3 - b[3] * s1,
        "I3": b[1] * s3 - b[2] * s1 + b[3] * s2,
    }


def kernel42(ctx, x):
    r = ctx.lit(SQRT_HALF)
    half = ctx.lit("0.5")
    c = ctx.field("c_")
    u = {}
    v = {}
    ctx.comment("Fold the mirrored pairs: sums, and differences scaled by sqrt(1/2).")
    for j in range(7):
        for i in range(3):
            lead = PLACEMENT42[j][i]
            u[i, j] = x[lead] + x[41 - lead]
            v[i, j] = (x[lead] - x[41 - lead]) * r
    rows = {name: [None] * 7 for name in ("U0", "U1", "U2", "V0", "V1", "V2")}
    for j in range(7):
        ctx.comment(f"Radix 3 down column {j}.")
        z, f, s = u[0, j], u[1, j], u[2, j]
        fs = f + s
        rows["U0"][j] = fs + z
        rows["U1"][j] = fs * half - z
        rows["U2"][j] = (f - s) * c
        z, f, s = v[0, j], v[1, j], v[2, j]
        fs = f + s
        t = fs * half - z
        im = (f - s) * c
        rows["V0"][j] = fs + z
        rows["V1"][j] = im - t
        rows["V2"][j] = im + t
    seven = {}
    for name, w in rows.items():
        ctx.comment(f"Radix 7 along row {name}.")
        seven[name] = radix7(ctx, w)

    def term(tok):
        return seven[tok[3:5]][tok[:2]]

    y = [None] * 42
    ctx.comment("Assembly: each output picks one or two radix-7 outputs.")
    for k, text in ASSEMBLY42.items():
        toks = text.split()
        neg = toks[0].startswith("-")
        acc = term(toks[0].lstrip("-"))
        if neg:
            acc = -acc
        if len(toks) == 3:
            other = term(toks[2])
            acc = acc - other if toks[1] == "-" else acc + other
        y[k] = acc
    return y


# ---------------------------------------------------------------------------
# Length 49: radix 7 over seven directly evaluated length-7 transforms.

ANGLES49 = {  # row k: the six angles in units of pi/49
    1: (3, 18, 2, 12, 1, 6), 2: (6, 15, 4, 10, 2, 5), 3: (9, 12, 6, 8, 3, 4),
    4: (12, 9, 8, 6, 4, 3), 5: (15, 6, 10, 4, 5, 2), 6: (18, 3, 12, 2, 6, 1),
}


def angles49():
    table = [None] * 36
    for k in range(1, 7):
        for m in (3, 2, 1):
            pos = 6 * (k - 1) + 2 * (3 - m)
            table[pos] = m * k
            table[pos + 1] = m * (7 - k)
    return table


def check_49():
    rule = angles49()
    for k, row in ANGLES49.items():
        if tuple(rule[6 * (k - 1):6 * k]) != row:
            sys.exit(f"length 49: row {k} lists {row}, the rule gives {rule[6 * (k - 1):6 * k]}")


def d7(ctx, z):
    c1, c2, c3 = ctx.lit(SEVEN["c1"]), ctx.lit(SEVEN["c2"]), ctx.lit(SEVEN["c3"])
    s1, s2, s3 = ctx.lit(SEVEN["s1"]), ctx.lit(SEVEN["s2"]), ctx.lit(SEVEN["s3"])
    p0, p1, p2 = z[0] + z[6], z[1] + z[5], z[2] + z[4]
    q0, q1, q2 = z[0] - z[6], z[1] - z[5], z[2] - z[4]
    return [
        ((p0 + p1) + p2) + z[3],
        q2 * s3 + (q1 * s1 + q0 * s2),
        -(z[3] + (p2 * c1 + (p0 * c3 + p1 * c2))),
        -((q1 * s3 - q0 * s1) + q2 * s2),
        z[3] + ((p0 * c1 + p1 * c3) + p2 * c2),
        q2 * s1 + (q0 * s3 - q1 * s2),
        -(z[3] + (p2 * c3 + (p1 * c1 + p0 * c2))),
    ]


def kernel49(ctx, x):
    c1, c2, c3 = ctx.lit(SEVEN["c1"]), ctx.lit(SEVEN["c2"]), ctx.lit(SEVEN["c3"])
    s1, s2, s3 = ctx.lit(SEVEN["s1"]), ctx.lit(SEVEN["s2"]), ctx.lit(SEVEN["s3"])
    two = ctx.lit("2.0")
    m2 = ctx.lit("-2.0")
    ctx.comment("Middle column.")
    M = d7(ctx, [x[7 * t + 3] for t in range(7)])
    U, V = [], []
    for j in range(3):
        ctx.comment(f"Column pair {j}, {6 - j}: sums and sign-alternated differences.")
        u = [x[7 * t + j] + x[7 * t + 6 - j] for t in range(7)]
        w = []
        for t in range(7):
            d = x[7 * t + j] - x[7 * t + 6 - j]
            w.append(d if t % 2 == 0 else -d)
        U.append(d7(ctx, u))
        V.append(d7(ctx, w))
    y = [None] * 49
    ctx.comment("Outputs whose index is a multiple of 7.")
    y[0] = ((U[0][0] + U[1][0]) + U[2][0]) + M[0]
    y[7] = V[2][0] * s3 + (V[1][0] * s1 + V[0][0] * s2)
    y[14] = -((U[2][0] * c1 + (U[0][0] * c3 + U[1][0] * c2)) + M[0])
    y[21] = -(V[2][0] * s2 + (V[1][0] * s3 - V[0][0] * s1))
    y[28] = ((U[1][0] * c3 + U[0][0] * c1) + U[2][0] * c2) + M[0]
    y[35] = V[2][0] * s1 + (V[0][0] * s3 - V[1][0] * s2)
    y[42] = -((U[2][0] * c3 + (U[1][0] * c1 + U[0][0] * c2)) + M[0])
    for k in range(1, 7):
        ctx.comment(f"Row {k}: rotations, then outputs {k}, {14 - k}, {14 + k}, {28 - k}, {28 + k}, {42 - k}, {42 + k}.")
        base = 6 * (k - 1)

        def tan(m, mirrored):
            return ctx.table(base + 2 * (3 - m) + (1 if mirrored else 0))

        def cos(m, mirrored):
            return ctx.table(36 + base + 2 * (3 - m) + (1 if mirrored else 0))

        H = (V[0][7 - k] * tan(3, False) + U[0][k]) * cos(3, False)
        I = (V[1][7 - k] * tan(2, False) + U[1][k]) * cos(2, False)
        J = (V[2][7 - k] * tan(1, False) + U[2][k]) * cos(1, False)
        D = (U[0][k] * tan(3, True) + V[0][7 - k]) * cos(3, True)
        E = (U[1][k] * tan(2, True) + V[1][7 - k]) * cos(2, True)
        F = (U[2][k] * tan(1, True) + V[2][7 - k]) * cos(1, True)
        G = M[k]
        y[k] = ((H + I) + J) + G
        y[14 - k] = (F * s3 + (E * s1 + D * s2)) * two - y[k]
        y[14 + k] = ((J * c1 + (H * c3 + I * c2)) + G) * m2 - y[14 - k]
        y[28 - k] = (F * s2 + (E * s3 - D * s1)) * m2 - y[14 + k]
        y[28 + k] = (((I * c3 + H * c1) + J * c2) + G) * two - y[28 - k]
        y[42 - k] = (F * s1 + (D * s3 - E * s2)) * two - y[28 + k]
        y[42 + k] = ((J * c3 + (I * c1 + H * c2)) + G) * m2 - y[42 - k]
    return y


def table49():
    a = angles49()
    return [math.tan(math.pi * v / 49) for v in a] + [math.cos(math.pi * v / 49) for v in a]


# ---------------------------------------------------------------------------
# Length 64: split radix carried down to lengths 2 and 1.

# The 43 angles of the table, in units of pi, written out.
ANGLES64 = ([(2 * i + 1, 128) for i in range(16)]
            + [(1, 8), (1, 16), (3, 16), (1, 8), (1, 32), (3, 32), (5, 32), (7, 32)]
            + [(1, 8), (1, 16), (3, 16), (1, 8), (1, 32), (3, 32), (5, 32), (7, 32)]
            + [(2 * i + 1, 64) for i in range(8)]
            + [(1, 8), (1, 16), (3, 16)])


def step_twiddles(n):
    return [(2 * i + 1, 2 * n) for i in range(n // 4)]


def table_of(n):
    """Tn as the list of angles (numerator, denominator) of pi."""
    if n == 4:
        return step_twiddles(4)
    if n == 8:
        return table_of(4) + step_twiddles(8)
    if n == 16:
        return table_of(8) + table_of(4) + step_twiddles(16)
    if n == 32:
        return table_of(16) + step_twiddles(32) + table_of(8)
    if n == 64:
        return step_twiddles(64) + table_of(16) + table_of(32)
    raise ValueError(n)


def check_64():
    def norm(a):
        g = math.gcd(*a)
        return (a[0] // g, a[1] // g)

    got = [norm(a) for a in table_of(64)]
    want = [norm(a) for a in ANGLES64]
    if got != want:
        sys.exit(f"length 64: the table rule gives {got}, the list {want}")
    if [len(table_of(n)) for n in (4, 8, 16, 32, 64)] != [1, 3, 8, 19, 43]:
        sys.exit("length 64: table sizes differ from 1, 3, 8, 19, 43")


def table_offsets(n, base):
    """(step twiddle offset, half-table offset, quarter-table offset) of Tn at `base`."""
    if n == 64:
        return base, base + 24, base + 16
    if n == 32:
        return base + 8, base, base + 16
    if n == 16:
        return base + 4, base, base + 3
    if n == 8:
        return base + 1, base, None
    if n == 4:
        return base, None, None
    raise ValueError(n)


def dct_split(ctx, x, base):
    n = len(x)
    if n == 1:
        return [x[0]]
    if n == 2:
        return [x[0] + x[1], (x[0] - x[1]) * ctx.lit(SQRT_HALF)]
    h, q = n // 2, n // 4
    w_at, half_at, quarter_at = table_offsets(n, base)
    ctx.comment(f"Split of a length-{n} transform (twiddles from pair {w_at}).")
    a = [None] * h
    e = [None] * q
    o = [None] * q
    for i in range(q):
        c, s = ctx.table(2 * (w_at + i)), ctx.table(2 * (w_at + i) + 1)
        a[i] = x[n - 1 - i] + x[i]
        a[h - 1 - i] = x[h - 1 - i] + x[h + i]
        lower = x[i] - x[n - 1 - i]
        upper = x[h - 1 - i] - x[h + i]
        e[i] = lower * c + upper * s
        t = upper * c - lower * s
        o[q - 1 - i] = t if i % 2 == 0 else -t
    A = dct_split(ctx, a, half_at)
    E = dct_split(ctx, e, quarter_at)
    O = dct_split(ctx, o, quarter_at)
    ctx.comment(f"Assembly of the length-{n} transform.")
    y = [None] * n
    y[0], y[1], y[2] = A[0], E[0], A[1]
    for i in range(1, q):
        v = E[i]
        w = O[q - i] if i % 2 == 1 else -O[q - i]
        y[4 * i - 1] = v + w
        y[4 * i] = A[2 * i]
        y[4 * i + 1] = v - w
        y[4 * i + 2] = A[2 * i + 1]
    y[n - 1] = -O[0]
    return y


def kernel64(ctx, x):
    return dct_split(ctx, x, 0)


def table64():
    out = []
    for num, den in table_of(64):
        out += [math.cos(math.pi * num / den), math.sin(math.pi * num / den)]
    return out


# ---------------------------------------------------------------------------
# Length 81: radix 3 over radix 3 over nine direct length-9 transforms.

# Rows of the length-9 transform: coefficients of (s0, s1, s2, s3, v4) for the
# even outputs and of (d0, d1, d2, d3) for the odd ones, by name.
ROWS9 = {
    0: "+1 +1 +1 +1 +1",
    1: "+s4p9 +h3 +s2p9 +sp9",
    2: "+cp9 +1/2 -c4p9 -c2p9 -1",
    3: "+h3 0 -h3 -h3",
    4: "+c2p9 -1/2 -cp9 +c4p9 +1",
    5: "+s2p9 -h3 -sp9 +s4p9",
    6: "+1/2 -1 +1/2 +1/2 -1",
    7: "+sp9 -h3 +s4p9 -s2p9",
    8: "+c4p9 -1/2 +c2p9 -cp9 +1",
}


def check_81():
    values = {name: float(text) for name, text in NINE.items()}
    for r, text in ROWS9.items():
        coeffs = []
        for tok in text.split():
            sign = -1.0 if tok[0] == "-" else 1.0
            body = tok.lstrip("+-")
            coeffs.append(0.0 if body == "0" else sign * (0.5 if body == "1/2" else 1.0 if body == "1" else values[body]))
        for n in range(4):
            exact = math.cos(math.pi * r * (2 * n + 1) / 18)
            mirror = math.cos(math.pi * r * (2 * (8 - n) + 1) / 18)
            # Even rows weigh both members of a pair alike, odd rows oppositely.
            if abs(mirror - (exact if r % 2 == 0 else -exact)) > 1e-12:
                sys.exit(f"length 81: row {r} is not folded")
            if abs(coeffs[n] - exact) > 1e-12:
                sys.exit(f"length 81: row {r} pair {n} holds {coeffs[n]}, not {exact}")
        if r % 2 == 0 and abs(coeffs[4] - math.cos(math.pi * r * 9 / 18)) > 1e-12:
            sys.exit(f"length 81: row {r} middle holds {coeffs[4]}")
        if (r % 2 == 0) != (len(coeffs) == 5):
            sys.exit(f"length 81: row {r} has the wrong operands")


def dct9(ctx, v):
    ctx.comment("Length-9 transform.")
    k = {name: ctx.lit(text) for name, text in NINE.items()}
    half = ctx.lit("0.5")
    s = [v[n] + v[8 - n] for n in range(4)]
    d = [v[n] - v[8 - n] for n in range(4)]
    m = v[4]
    return [
        s[0] + s[1] + s[2] + s[3] + m,
        k["s4p9"] * d[0] + k["h3"] * d[1] + k["s2p9"] * d[2] + k["sp9"] * d[3],
        k["cp9"] * s[0] + s[1] * half - k["c4p9"] * s[2] - k["c2p9"] * s[3] - m,
        k["h3"] * (d[0] - d[2] - d[3]),
        k["c2p9"] * s[0] - s[1] * half - k["cp9"] * s[2] + k["c4p9"] * s[3] + m,
        k["s2p9"] * d[0] - k["h3"] * d[1] - k["sp9"] * d[2] + k["s4p9"] * d[3],
        (s[0] + s[2] + s[3]) * half - s[1] - m,
        k["sp9"] * d[0] - k["h3"] * d[1] + k["s4p9"] * d[2] - k["s2p9"] * d[3],
        k["c4p9"] * s[0] - s[1] * half + k["c2p9"] * s[2] - k["cp9"] * s[3] + m,
    ]


def radix3(ctx, v, table_at):
    L = len(v)
    if L == 9:
        return dct9(ctx, v)
    M = L // 3
    two = ctx.lit("2.0")
    half = ctx.lit("0.5")
    ctx.comment(f"Radix-3 split of length {L}.")
    u0, u1, u2 = [], [], []
    for j in range(M):
        a, b, c = v[j], v[2 * M - 1 - j], v[2 * M + j]
        w = [ctx.table(table_at + 4 * j + i) for i in range(4)]
        u0.append(a + b + c)
        p = two * a - b - c
        q = b - c
        u1.append(w[0] * p + w[1] * q)
        u2.append(w[2] * p + w[3] * q)
    inner_at = 0  # the length-27 table heads the state
    Y0, Y1, Y2 = (radix3(ctx, u, inner_at) for u in (u0, u1, u2))
    ctx.comment(f"Recombination of length {L}.")
    out = [None] * L
    for m in range(M):
        out[3 * m] = Y0[m]
    out[1] = Y1[0] * half
    out[2] = Y2[0] * half
    for m in range(1, M):
        out[3 * m + 1] = Y1[m] - out[3 * m - 1]
        out[3 * m + 2] = Y2[m] - out[3 * m - 2]
    return out


def kernel81(ctx, x):
    return radix3(ctx, x, 36)


def table81():
    out = []
    for L in (27, 81):
        for j in range(L // 3):
            t = math.pi * (2 * j + 1) / (2 * L)
            out += [math.cos(t), math.sqrt(3) * math.sin(t), math.cos(2 * t), -math.sqrt(3) * math.sin(2 * t)]
    return out


# ---------------------------------------------------------------------------
# The files.

COMMON_TAIL = """
extern template class Dct2Butterfly{n}<float>;
extern template class Dct2Butterfly{n}<double>;

// The butterfly with its state computed in T by the pi-scaled routines, as
// the DCT-II cell of length {n} builds it.
template <class T>
ExecutorHandle<T> make_dct2_butterfly{n}();

}}  // namespace kelto
"""

KERNELS = {
    42: dict(
        doc=[
            "Dct2Butterfly42: unnormalised DCT-II of length 42 as 2 x 3 x 7 with no",
            "twiddles. Mirrored pairs fold into sums (even outputs) and differences",
            "scaled by sqrt(1/2) (odd outputs); each half is a 3 x 7 prime-factor",
            "transform: radix 3 down the columns, radix 7 along the rows, and an",
            "assembly that only picks, signs and pairs the radix-7 outputs.",
        ],
        state="    // cos(pi/6), the cosine of sincospi(-1/6) in T.\n"
              "    explicit Dct2Butterfly42(T c) : c_(c) {}\n",
        fields="    T c_;\n",
        prologue="",
        kernel=kernel42,
        numeric=lambda ctx: setattr(ctx, "fields", {"c_": math.cos(math.pi / 6)}),
        check=check_42,
    ),
    49: dict(
        doc=[
            "Dct2Butterfly49: unnormalised DCT-II of length 49 by one radix-7 step",
            "over seven directly evaluated length-7 transforms: mirrored columns fold",
            "into sums and sign-alternated differences, and the output stage rotates",
            "them in tangent form, (a tan t + b) cos t, most outputs by a running",
            "subtraction.",
        ],
        state="    // tan of the 36 angles (rows k = 1..6; m = 3, 2, 1: mk, m(7-k), in units\n"
              "    // of pi/49), then their cosines in the same order.\n"
              "    explicit Dct2Butterfly49(const std::array<T, 72>& k) : k_(k) {}\n",
        fields="    std::array<T, 72> k_;\n",
        prologue="        const T* k = k_.data();\n",
        kernel=kernel49,
        numeric=lambda ctx: setattr(ctx, "tab", table49()),
        check=check_49,
    ),
    64: dict(
        doc=[
            "Dct2Butterfly64: unnormalised DCT-II of length 64 by split radix carried",
            "down to lengths 2 and 1 in one body. Each level splits a length n into",
            "one half-length transform (even outputs) and two quarter-length ones",
            "(odd outputs) with n/4 rotations; every level reads its own copy of its",
            "twiddles from the 43-pair table.",
        ],
        state="    // 43 pairs (cos, sin): the 16 rotations of length 64, then the length-16\n"
              "    // table, then the length-32 table.\n"
              "    explicit Dct2Butterfly64(const std::array<T, 86>& k) : k_(k) {}\n",
        fields="    std::array<T, 86> k_;\n",
        prologue="        const T* k = k_.data();\n",
        kernel=kernel64,
        numeric=lambda ctx: setattr(ctx, "tab", table64()),
        check=check_64,
    ),
    81: dict(
        doc=[
            "Dct2Butterfly81: unnormalised DCT-II of length 81 as radix 3 over radix 3",
            "over nine directly evaluated length-9 transforms. The radix-3 step folds",
            "each triple into a sum and two rotated combinations; its recombination",
            "halves the first outputs and then runs a subtraction chain.",
        ],
        state="    // Groups (cos t, sqrt3 sin t, cos 2t, -sqrt3 sin 2t): 9 of the length-27\n"
              "    // step, then 27 of the length-81 step (t = pi (2j+1) / 2L).\n"
              "    explicit Dct2Butterfly81(const std::array<T, 144>& k) : k_(k) {}\n",
        fields="    std::array<T, 144> k_;\n",
        prologue="        const T* k = k_.data();\n",
        kernel=kernel81,
        numeric=lambda ctx: setattr(ctx, "tab", table81()),
        check=check_81,
    ),
}


def header(n):
    kdef = KERNELS[n]
    em = Emitter(n)
    ys = kdef["kernel"](em, em.inputs())
    body = em.body(ys)
    out = ["// Generated by tools/gen_dct2_butterflies_long.py; do not edit.", "//"]
    out += ["// " + line for line in kdef["doc"]]
    out += [
        "//",
        "// Every operation is its own statement, in the order and grouping of the",
        "// algorithm, so each rounding is fixed; no fused multiply-add.",
    ]
    out += genlib.butterfly_open(f"Dct2Butterfly{n}", n, std_includes=("array",))
    text = "\n".join(out) + "\n" + kdef["state"] + "\n"
    text += "\n".join(genlib.kernel_open(n)) + "\n"
    text += kdef["prologue"]
    text += "\n".join(body) + "\n"
    text += "    }\n\nprivate:\n" + kdef["fields"] + "};\n"
    text += COMMON_TAIL.format(n=n)
    return text


def source(n):
    return (
        "// Generated by tools/gen_dct2_butterflies_long.py; do not edit.\n"
        f'#include "type2/butterfly{n}.h"\n'
        "\n"
        "#include <memory>\n"
        "#include <type_traits>\n"
        "\n"
        '#include "complex.h"\n'
        '#include "sqrt3_half.h"\n'
        '#include "trig.h"\n'
        '#include "twiddles.h"\n'
        "\n"
        "namespace kelto {\n"
        "\n"
        f"template class Dct2Butterfly{n}<float>;\n"
        f"template class Dct2Butterfly{n}<double>;\n"
        "\n"
        "template <class T>\n"
        f"ExecutorHandle<T> make_dct2_butterfly{n}() {{\n"
        + MAKE[n]() +
        "}\n"
        "\n"
        f"template ExecutorHandle<float> make_dct2_butterfly{n}<float>();\n"
        f"template ExecutorHandle<double> make_dct2_butterfly{n}<double>();\n"
        "\n"
        "}  // namespace kelto\n"
    )


def make42():
    return (
        "    // The cosine half of sincospi(-1/6), in T.\n"
        "    T c;\n"
        "    if constexpr (std::is_same_v<T, float>)\n"
        "        c = make_sqrt3_half_f32();\n"
        "    else\n"
        "        c = sincospi(-1.0 / 6.0).cos;\n"
        "    return std::make_shared<const Dct2Butterfly42<T>>(c);\n"
    )


def make49():
    angles = ", ".join(str(a) for a in angles49())
    return (
        "    // Whole numbers a of the angles a pi/49, by row k = 1..6 and m = 3, 2, 1.\n"
        f"    static constexpr int kAngles[36] = {{{angles}}};\n"
        "    std::array<T, 72> k;\n"
        "    for (int p = 0; p < 36; ++p) {\n"
        "        // a/49 rounded to T; in f32 formed as 2a/98, which rounds alike.\n"
        "        T arg;\n"
        "        if constexpr (std::is_same_v<T, float>)\n"
        "            arg = static_cast<float>(2 * kAngles[p]) / 98.0f;\n"
        "        else\n"
        "            arg = static_cast<double>(kAngles[p]) / 49.0;\n"
        "        k[p] = tanpi(arg);\n"
        "        k[36 + p] = cospi(arg);\n"
        "    }\n"
        "    return std::make_shared<const Dct2Butterfly49<T>>(k);\n"
    )


def make64():
    return (
        "    std::array<Complex<T>, 43> pairs;\n"
        "    for (int i = 0; i < 16; ++i) pairs[i] = tw<T>(static_cast<T>(2 * i + 1) / T(128));\n"
        "    // The length-32 table starts with its own copy of the length-16 one.\n"
        "    std::array<Complex<T>, 19> t32;\n"
        "    make_twiddles32<T>(std::span<Complex<T>, 19>(t32));\n"
        "    for (int i = 0; i < 8; ++i) pairs[16 + i] = t32[i];\n"
        "    for (int i = 0; i < 19; ++i) pairs[24 + i] = t32[i];\n"
        "    std::array<T, 86> k;\n"
        "    for (int i = 0; i < 43; ++i) {\n"
        "        k[2 * i] = pairs[i].re;\n"
        "        k[2 * i + 1] = pairs[i].im;\n"
        "    }\n"
        "    return std::make_shared<const Dct2Butterfly64<T>>(k);\n"
    )


def make81():
    return (
        "    const T sqrt3 = T(1.7320508075688772);\n"
        "    std::array<T, 144> k;\n"
        "    std::array<Complex<T>, 18> t27;\n"
        "    make_twiddles27<T>(std::span<Complex<T>, 18>(t27));\n"
        "    for (int i = 0; i < 18; ++i) {\n"
        "        k[2 * i] = t27[i].re;\n"
        "        k[2 * i + 1] = t27[i].im;\n"
        "    }\n"
        "    for (int j = 0; j < 27; ++j) {\n"
        "        const T odd = static_cast<T>(2 * j + 1);\n"
        "        const SinCos<T> a = sincospi(odd / T(162));\n"
        "        const SinCos<T> b = sincospi((T(2) * odd) / T(162));\n"
        "        k[36 + 4 * j] = a.cos;\n"
        "        k[36 + 4 * j + 1] = a.sin * sqrt3;\n"
        "        k[36 + 4 * j + 2] = b.cos;\n"
        "        k[36 + 4 * j + 3] = b.sin * -sqrt3;\n"
        "    }\n"
        "    return std::make_shared<const Dct2Butterfly81<T>>(k);\n"
    )


MAKE = {42: make42, 49: make49, 64: make64, 81: make81}


def check_all():
    for n, kdef in KERNELS.items():
        kdef["check"]()
        ctx = Num()
        kdef["numeric"](ctx)
        check_numerically(n, kdef["kernel"], ctx)


def files():
    out = {}
    for n in KERNELS:
        out.update(genlib.butterfly_files("src/type2", n, header(n), source(n)))
    return out


def main():
    check_all()
    genlib.emit(files())


if __name__ == "__main__":
    main()
