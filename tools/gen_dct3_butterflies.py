#!/usr/bin/env python3
"""Writes the prime-factor DCT-III butterflies of lengths 21, 24, 26, 28, 30,
35 and 36 as src/type3/butterfly<N>.{h,cpp}: straight-line kernels over a lane
type V (see src/butterflies.h).

Each kernel folds the block into a two-dimensional array of sums and
differences of mirrored samples, runs short DCT-IIIs along both directions
and scatters the results through a fixed permutation. The folds, the
coefficient signs and the permutations follow from index rules; the rules
are checked against the tables printed below before anything is written, and
the script refuses to write if they disagree. The order of every addition
and the grouping of every sum is fixed by the emitters, since the results are
pinned bit for bit.

Run from the repository root: python3 tools/gen_dct3_butterflies.py
(--check: compare with the checked-in files instead of writing them)
"""
import genlib

LENGTHS = (21, 24, 26, 28, 30, 32, 35, 36)


# ---------------------------------------------------------------- index rules

def ext(k, n):
    """The extended input x~[k] (even about 0, odd about n) as (sign, index)."""
    k %= 4 * n
    if k > 2 * n:
        k = 4 * n - k
    assert k != n, "the unused middle index"
    return (1, k) if k < n else (-1, 2 * n - k)


def pair(a, b):
    """Sum or difference of two signed samples, as printed: a sum names the
    smaller index first, a difference the non-negated sample first."""
    (sa, ia), (sb, ib) = a, b
    if sa > 0 and sb > 0:
        return ("+", min(ia, ib), max(ia, ib))
    assert sa != sb, "two negated samples"
    return ("-", ia, ib) if sa > 0 else ("-", ib, ia)


def matches(v, r, mod):
    return v % mod == r % mod or v % mod == (mod - r % mod) % mod


def crt_output(n, mod_a, ra, mod_b, rb):
    """The one output i with 2i+1 = +-ra (mod mod_a) and +-rb (mod mod_b)."""
    hits = [i for i in range(n) if matches(2 * i + 1, ra, mod_a) and matches(2 * i + 1, rb, mod_b)]
    assert len(hits) == 1
    return hits[0]


def cos_coef(j, m, den):
    """cos(pi j m / den) reduced to (sign, r) with 0 <= r <= den/2: the value
    is sign * cos(pi r / den); sign 0 for a zero coefficient."""
    r = (j * m) % (2 * den)
    if r > den:
        r = 2 * den - r
    if 2 * r == den:
        return (0, 0)
    return (1, r) if 2 * r < den else (-1, den - r)


# --------------------------------------------------------- printed tables

def parse_entry(text):
    """'x4+x10' -> ('+', 4, 10); 'x5-x19' -> ('-', 5, 19); '2x5' or 'x3+x3'
    -> ('2', 5); 'x7' -> ('1', 7); 'x0h' (x0 halved) -> ('h', 0)."""
    text = text.replace(" ", "")
    if text.startswith("2x"):
        return ("2", int(text[2:]))
    if text.endswith("h"):
        return ("h", int(text[1:-1]))
    for op in "+-":
        if op in text:
            a, b = text.split(op)
            if op == "+" and a == b:
                return ("2", int(a[1:]))
            return (op, int(a[1:]), int(b[1:]))
    return ("1", int(text[1:]))


def parse_rows(text):
    return [[parse_entry(e) for e in line.split("|")] for line in text.strip().splitlines()]


def parse_perm(text):
    return [[int(v) for v in line.split()] for line in text.strip().splitlines()]


# Length 21: columns j = 0..6 as (a, s1, s2); outputs of rows r = 0..2.
PRINTED_21 = parse_rows("""
x0 | x7 | x14
x3+x3 | x4+x10 | x11+x17
x6+x6 | x1+x13 | x8+x20
x9+x9 | x2+x16 | x5-x19
x12+x12 | x5+x19 | x2-x16
x15+x15 | x8-x20 | x1-x13
x18+x18 | x11-x17 | x4-x10
""")
PERM_21 = parse_perm("""
0 12 11 17 18 5 6
13 1 16 10 4 19 7
14 15 2 3 9 8 20
""")

PRINTED_24 = parse_rows("""
x0 | x8 | x16
x3+x3 | x5+x11 | x13+x19
x6+x6 | x2+x14 | x10+x22
x9+x9 | x1+x17 | x7-x23
x12+x12 | x4+x20 | x4-x20
x15+x15 | x7+x23 | x1-x17
x18+x18 | x10-x22 | x2-x14
x21+x21 | x13-x19 | x5-x11
""")
PERM_24 = parse_perm("""
0 17 18 12 11 5 6 23
16 1 13 19 4 10 22 7
15 14 2 3 20 21 9 8
""")

# Length 26: columns j = 0..12 as (a_j, b_j); signed cosines of the rows
# n = 0..5 of the length-13 stage; the output of P (row 0) or M (row 1).
PRINTED_26 = parse_rows("""
x0 | x13
x2+x2 | x11+x15
x4+x4 | x9+x17
x6+x6 | x7+x19
x8+x8 | x5+x21
x10+x10 | x3+x23
x12+x12 | x1+x25
x14+x14 | x1-x25
x16+x16 | x3-x23
x18+x18 | x5-x21
x20+x20 | x7-x19
x22+x22 | x9-x17
x24+x24 | x11-x15
""")
SIGNS_26 = """
+c1 +c2 +c3 +c4 +c5 +c6 +c7 +c8 +c9 +c10 +c11 +c12
+c3 +c6 +c9 +c12 -c11 -c8 -c5 -c2 -c1 -c4 -c7 -c10
+c5 +c10 -c11 -c6 -c1 -c4 -c9 +c12 +c7 +c2 +c3 +c8
+c7 -c12 -c5 -c2 -c9 +c10 +c3 +c4 +c11 -c8 -c1 -c6
+c9 -c8 -c1 -c10 +c7 +c2 +c11 -c6 -c3 -c12 +c5 +c4
+c11 -c4 -c7 +c8 +c3 -c12 -c1 -c10 +c5 +c6 -c9 -c2
"""
# y[n] and y[25 - n] for n = 0..12, as 'P3' / 'M3'.
OUT_26 = """
P0 M1 M2 P3 P4 M5 M6 P7 P8 M9 M10 P11 P12
M0 P1 P2 M3 M4 P5 P6 M7 M8 P9 P10 M11 M12
"""

# Length 28: rows k1 = 0..3 of the 4 x 7 array, then the outputs Y(i1, i2).
PRINTED_28 = parse_rows("""
x0 | x4+x4 | x8+x8 | x12+x12 | x16+x16 | x20+x20 | x24+x24
x7 | x3+x11 | x1+x15 | x5+x19 | x9+x23 | x13+x27 | x17-x25
x14 | x10+x18 | x6+x22 | x2+x26 | x2-x26 | x6-x22 | x10-x18
x21 | x17+x25 | x13-x27 | x9-x23 | x5-x19 | x1-x15 | x3-x11
""")
PERM_28 = parse_perm("""
0 15 16 24 23 8 7
14 1 25 17 9 22 6
13 26 2 10 18 5 21
27 12 11 3 4 19 20
""")

# Length 30: rows m = 0..4 of the 5 x 6 array; x0h is x0 times one half.
PRINTED_30 = parse_rows("""
x0h | x5 | x10 | x15 | x20 | x25
x6 | x1+x11 | x4+x16 | x9+x21 | x14+x26 | x19-x29
x12 | x7+x17 | x2+x22 | x3+x27 | x8-x28 | x13-x23
x18 | x13+x23 | x8+x28 | x3-x27 | x2-x22 | x7-x17
x24 | x19+x29 | x14-x26 | x9-x21 | x4-x16 | x1-x11
""")
PERM_30 = parse_perm("""
0 10 9 20 19 29
11 1 21 8 28 18
12 22 2 27 7 17
23 13 26 3 16 6
24 25 14 15 4 5
""")

# Length 35: rows a = 0..4 of the 5 x 7 array.
PRINTED_35 = parse_rows("""
x0 | 2x5 | 2x10 | 2x15 | 2x20 | 2x25 | 2x30
x7 | x2+x12 | x3+x17 | x8+x22 | x13+x27 | x18+x32 | x23-x33
x14 | x9+x19 | x4+x24 | x1+x29 | x6+x34 | x11-x31 | x16-x26
x21 | x16+x26 | x11+x31 | x6-x34 | x1-x29 | x4-x24 | x9-x19
x28 | x23+x33 | x18-x32 | x13-x27 | x8-x22 | x3-x17 | x2-x12
""")
PERM_35 = parse_perm("""
0 29 30 10 9 19 20
28 1 11 31 18 8 21
27 12 2 17 32 22 7
13 26 16 3 23 33 6
14 15 25 24 4 5 34
""")

# Length 36: groups j = 0..8 as (p_j0 .. p_j3); coefficients of the 9-point
# stage for m = 1, 3, 5, 7, 9 and j = 1..8; outputs of k1 = 0..3 over m = 1, 3, .., 17.
PRINTED_36 = parse_rows("""
x0 | x9 | x18 | x27
2x4 | x5+x13 | x14+x22 | x23+x31
2x8 | x1+x17 | x10+x26 | x19+x35
2x12 | x3+x21 | x6+x30 | x15-x33
2x16 | x7+x25 | x2+x34 | x11-x29
2x20 | x11+x29 | x2-x34 | x7-x25
2x24 | x15+x33 | x6-x30 | x3-x21
2x28 | x19-x35 | x10-x26 | x1-x17
2x32 | x23-x31 | x14-x22 | x5-x13
""")
COEF_36 = """
t2 t4 t8 t6 t7 1/2 t5 t3
t8 1/2 0 -1/2 -t8 -1 -t8 -1/2
t7 -t3 -t8 -t4 -t5 1/2 t2 t6
t5 -t6 -t8 t3 t2 1/2 -t7 -t4
0 -1 0 1 0 -1 0 1
"""
PERM_36 = parse_perm("""
0 16 15 32 31 23 24 7 8
17 1 33 14 22 30 6 25 9
18 34 2 21 13 5 29 10 26
35 19 20 3 4 12 11 28 27
""")


# ------------------------------------------------------------ rule tables

def fold_21_24(n, p):
    """Columns of the 3 x p kernels (n = 3p): (a, s1, s2) of column j."""
    cols = [[("1", 0), ("1", p), ("1", 2 * p)]]
    for j in range(1, p):
        cols.append([("2", 3 * j), pair(ext(3 * j - p, n), ext(3 * j + p, n)),
                     pair(ext(3 * j - 2 * p, n), ext(3 * j + 2 * p, n))])
    return cols


def perm_3xp(n, p):
    return [[crt_output(n, 4 * p, 2 * m + 1, 12, 2 * r + 1) for m in range(p)] for r in range(3)]


def hat(k, n):
    """x^(k) = x[k] below n, -x[2n - k] above (index n never occurs)."""
    assert k != n
    return (1, k) if k < n else (-1, 2 * n - k)


def fold_26():
    cols = [[("1", 0), ("1", 13)]]
    for j in range(1, 13):
        cols.append([("2", 2 * j), pair(hat(13 + 2 * j, 26), hat(abs(13 - 2 * j), 26))])
    return cols


def signs_26():
    rows = []
    for n in range(6):
        row = []
        for j in range(1, 13):
            s, r = cos_coef(j, 2 * n + 1, 26)
            assert s != 0
            row.append((s, r))
        rows.append(row)
    return rows


def parse_signs_26():
    return [genlib.parse_row(line)[0] for line in SIGNS_26.strip().splitlines()]


def out_26():
    """('P' or 'M', index) of y[n] and of y[25 - n], n = 0..12, by the rule."""
    first, second = [], []
    for n in range(13):
        for dest, lst in ((n, first), (25 - n, second)):
            rows = [i for i in range(2) if matches(2 * i + 1, 2 * dest + 1, 8)]
            cols = [i for i in range(13) if matches(2 * i + 1, 2 * dest + 1, 52)]
            assert len(rows) == 1 and len(cols) == 1
            lst.append(("PM"[rows[0]], cols[0]))
    return first, second


def parse_out_26():
    lines = OUT_26.strip().splitlines()
    return tuple([(t[0], int(t[1:])) for t in line.split()] for line in lines)


def fold_28():
    rows = [[("1", 0)] + [("2", 4 * k2) for k2 in range(1, 7)]]
    for k1 in range(1, 4):
        row = [("1", 7 * k1)]
        for k2 in range(1, 7):
            row.append(pair(hat(7 * k1 + 4 * k2, 28), hat(abs(7 * k1 - 4 * k2), 28)))
        rows.append(row)
    return rows


def perm_28():
    return [[crt_output(28, 16, 2 * i1 + 1, 28, 2 * i2 + 1) for i2 in range(7)] for i1 in range(4)]


def fold_30():
    rows = [[("h", 0)] + [("1", 5 * j) for j in range(1, 6)]]
    for m in range(1, 5):
        row = [("1", 6 * m)]
        for j in range(1, 6):
            row.append(pair(ext(5 * j - 6 * m, 30), ext(5 * j + 6 * m, 30)))
        rows.append(row)
    return rows


def perm_30():
    return [[crt_output(30, 20, 2 * k1 + 1, 24, 2 * k2 + 1) for k2 in range(6)] for k1 in range(5)]


def fold_35():
    cells = {}
    for nn in range(1, 35):
        if nn % 5 == 0 or nn % 7 == 0:
            continue
        a, b = (3 * nn) % 5, (3 * nn) % 7
        if 7 * a + 5 * b == nn:
            cells.setdefault((a, b), []).append((1, nn))
            cells.setdefault((5 - a, 7 - b), []).append((-1, nn))
        else:
            assert 7 * a + 5 * b == nn + 35
            cells.setdefault((5 - a, b), []).append((1, nn))
            cells.setdefault((a, 7 - b), []).append((1, nn))
    rows = [[("1", 0)] + [("2", 5 * b) for b in range(1, 7)]]
    for a in range(1, 5):
        row = [("1", 7 * a)]
        for b in range(1, 7):
            c = cells[(a, b)]
            assert len(c) == 2
            row.append(pair(c[0], c[1]))
        rows.append(row)
    return rows


def perm_35():
    return [[crt_output(35, 20, 2 * k1 + 1, 28, 2 * k2 + 1) for k2 in range(7)] for k1 in range(5)]


def big_x_36(k):
    k = abs(k)
    assert k != 36
    return (1, k) if k <= 35 else (-1, 72 - k)


def fold_36():
    rows = [[("1", 9 * i) for i in range(4)]]
    for j in range(1, 9):
        row = [("2", 4 * j)]
        for i in range(1, 4):
            row.append(pair(big_x_36(9 * i - 4 * j), big_x_36(9 * i + 4 * j)))
        rows.append(row)
    return rows


# cos(pi r / 18) for r = 0..9 as the names the kernel uses.
COS18 = {0: "1", 1: "t2", 2: "t4", 3: "t8", 4: "t6", 5: "t7", 6: "1/2", 7: "t5", 8: "t3"}


def coef_36():
    rows = []
    for m in (1, 3, 5, 7, 9):
        row = []
        for j in range(1, 9):
            s, r = cos_coef(j, m, 18)
            row.append("0" if s == 0 else ("" if s > 0 else "-") + COS18[r])
        rows.append(row)
    return rows


def perm_36():
    return [[crt_output(36, 16, 2 * k1 + 1, 36, m) for m in range(1, 18, 2)] for k1 in range(4)]


def check():
    genlib.same("fold 21", fold_21_24(21, 7), PRINTED_21)
    genlib.same("outputs 21", perm_3xp(21, 7), PERM_21)
    genlib.same("fold 24", fold_21_24(24, 8), PRINTED_24)
    genlib.same("outputs 24", perm_3xp(24, 8), PERM_24)
    genlib.same("fold 26", fold_26(), PRINTED_26)
    genlib.same("signs 26", signs_26(), parse_signs_26())
    genlib.same("outputs 26", out_26(), parse_out_26())
    genlib.same("fold 28", fold_28(), PRINTED_28)
    genlib.same("outputs 28", perm_28(), PERM_28)
    genlib.same("fold 30", fold_30(), PRINTED_30)
    genlib.same("outputs 30", perm_30(), PERM_30)
    genlib.same("fold 35", fold_35(), PRINTED_35)
    genlib.same("outputs 35", perm_35(), PERM_35)
    genlib.same("fold 36", fold_36(), PRINTED_36)
    genlib.same("coefficients 36", coef_36(), [line.split() for line in COEF_36.strip().splitlines()])
    genlib.same("outputs 36", perm_36(), PERM_36)
    for perm, n in ((PERM_21, 21), (PERM_24, 24), (PERM_28, 28), (PERM_30, 30), (PERM_35, 35), (PERM_36, 36)):
        assert sorted(v for row in perm for v in row) == list(range(n)), n


# ------------------------------------------------------------ emission

class Kernel:
    def __init__(self):
        self.lines = []

    def comment(self, text):
        self.lines.append(f"// {text}")

    def let(self, name, expr):
        self.lines.append(f"const V {name} = {expr};")
        return name

    def put(self, index, expr):
        self.lines.append(f"y[{index}] = {expr};")

    def entry(self, name, e):
        """One folded input: a sample, a doubled sample, a sum or a difference."""
        if e[0] == "1":
            return f"x[{e[1]}]"
        if e[0] == "2":
            return self.let(name, f"x[{e[1]}] + x[{e[1]}]")
        if e[0] == "h":
            return self.let(name, f"x[{e[1]}] * T(0.5)")
        return self.let(name, f"x[{e[1]}] {e[0]} x[{e[2]}]")


def three(k, p, a, s1, s2, r3):
    """DCT-III of length 3 of (a, s1, s2), first input at half weight."""
    h = k.let(f"h{p}", f"{a} * T(0.5)")
    g = k.let(f"g{p}", f"{h} + {s2} * T(0.5)")
    d = k.let(f"d{p}", f"{s1} * {r3}")
    return [k.let(f"{p}_0", f"{g} + {d}"), k.let(f"{p}_1", f"{h} - {s2}"), k.let(f"{p}_2", f"{g} - {d}")]


def seven(k, p, z, c):
    """DCT-III of length 7 of (2 z0, z1, .., z6); c maps 1..6 to the constant
    names of cos(j pi / 14). Returns the seven output expressions."""
    h = k.let(f"h{p}", f"({z[0]} + {z[0]}) * T(0.5)")
    e0 = k.let(f"e{p}_0", f"{z[2]} * {c[2]} + ({z[4]} * {c[4]} + ({z[6]} * {c[6]} + {h}))")
    e1 = k.let(f"e{p}_1", f"{z[2]} * {c[6]} + (({h} - {z[6]} * {c[4]}) - {z[4]} * {c[2]})")
    e2 = k.let(f"e{p}_2", f"(({z[6]} * {c[2]} + {h}) - {z[4]} * {c[6]}) - {z[2]} * {c[4]}")
    e3 = f"(({h} - {z[2]}) + {z[4]}) - {z[6]}"
    o0 = k.let(f"o{p}_0", f"{z[3]} * {c[3]} + {z[5]} * {c[5]}")
    o1 = k.let(f"o{p}_1", f"{z[3]} * {c[5]} + {z[5]} * {c[1]}")
    o2 = k.let(f"o{p}_2", f"{z[5]} * {c[3]} - {z[3]} * {c[1]}")
    q1 = k.let(f"q{p}_1", f"{z[1]} * {c[1]}")
    q3 = k.let(f"q{p}_3", f"{z[1]} * {c[3]}")
    q5 = k.let(f"q{p}_5", f"{z[1]} * {c[5]}")
    return [f"({o0} + {e0}) + {q1}", f"({e1} - {o1}) + {q3}", f"({o2} + {e2}) + {q5}", e3,
            f"({e2} - {o2}) - {q5}", f"({e1} + {o1}) - {q3}", f"({e0} - {o0}) - {q1}"]


def kernel_3xp(n, p, cols_tab, perm, row_kernel):
    k = Kernel()
    k.comment(f"Columns: {p} DCT-IIIs of length 3 over folded triples.")
    cols = []
    for j, (ea, e1, e2) in enumerate(cols_tab):
        a = k.entry(f"a{j}", ea)
        s1 = k.entry(f"s{j}_1", e1)
        s2 = k.entry(f"s{j}_2", e2)
        cols.append(three(k, f"u{j}", a, s1, s2, "r3"))
    k.comment(f"Rows: three DCT-IIIs of length {p}; outputs scattered.")
    for r in range(3):
        outs = row_kernel(k, f"r{r}", [cols[j][r] for j in range(p)])
        for m in range(p):
            k.put(perm[r][m], outs[m])
    return k


C7_21 = {1: "c1", 2: "c2", 3: "c3", 4: "c4", 5: "c5", 6: "c6"}


def eight(k, p, z):
    """DCT-III of length 8 of (2 z0, z1, .., z7)."""
    z0 = k.let(f"z{p}_0", f"({z[0]} + {z[0]}) * T(0.5)")
    z1 = k.let(f"z{p}_1", f"({z[1]} + {z[1]}) * T(0.5)")
    z7 = k.let(f"z{p}_7", f"({z[7]} + {z[7]}) * T(0.5)")
    t = k.let(f"t{p}", f"{z[4]} * kSqrtHalf<T>")
    pp = k.let(f"p{p}", f"{z0} + {t}")
    pm = k.let(f"pm{p}", f"{z0} - {t}")
    e = k.let(f"e{p}", f"{z[2]} * C8 + {z[6]} * S8")
    em = k.let(f"em{p}", f"{z[2]} * S8 - {z[6]} * C8")
    ev = [k.let(f"E{p}_0", f"{pp} + {e}"), k.let(f"E{p}_1", f"{pm} + {em}"),
          k.let(f"E{p}_2", f"{pm} - {em}"), k.let(f"E{p}_3", f"{pp} - {e}")]
    q = k.let(f"q{p}", f"({z[3]} + {z[5]}) * kSqrtHalf<T>")
    qm = k.let(f"qm{p}", f"({z[3]} - {z[5]}) * kSqrtHalf<T>")
    o = [None] * 4
    o[0] = k.let(f"O{p}_0", f"({z1} + {q}) * C16 + ({qm} + {z7}) * S16")
    o[3] = k.let(f"O{p}_3", f"({z1} + {q}) * S16 - ({qm} + {z7}) * C16")
    o[1] = k.let(f"O{p}_1", f"({z1} - {q}) * C316 + ({qm} - {z7}) * S316")
    o[2] = k.let(f"O{p}_2", f"({z1} - {q}) * S316 - ({qm} - {z7}) * C316")
    outs = [None] * 8
    for m in range(4):
        outs[m] = f"{ev[m]} + {o[m]}"
        outs[7 - m] = f"{ev[m]} - {o[m]}"
    return outs


def kernel_21():
    return kernel_3xp(21, 7, PRINTED_21, PERM_21, lambda k, p, z: seven(k, p, z, C7_21))


def kernel_24():
    return kernel_3xp(24, 8, PRINTED_24, PERM_24, eight)


def cname_26(m):
    return f"c{m}"


def thirteen(k, p, z):
    """DCT-III of length 13 of (2 z0, z1, .., z12): T[0..12]."""
    signs = signs_26()
    z0 = k.let(f"z{p}", f"({z[0]} + {z[0]}) * T(0.5)")
    out = [None] * 13
    for n in range(6):
        row = signs[n]  # (sign, m) for j = 1..12

        def term(j):
            s, m = row[j - 1]
            return s, f"{z[j]} * c{m}"

        ename = k.let(f"E{p}_{n}", genlib.signed_sum([(1, z0)] + [term(j) for j in (12, 10, 8, 6, 4, 2)]))
        oname = k.let(f"O{p}_{n}", genlib.signed_sum([term(j) for j in (11, 9, 7, 5, 3)]))
        s, m = row[0]
        assert s > 0 and m == 2 * n + 1
        q = k.let(f"q{p}_{n}", f"{z[1]} * c{m}")
        out[n] = f"({ename} + {oname}) + {q}"
        out[12 - n] = f"({ename} - {oname}) - {q}"
    out[6] = genlib.chain(z0, [("-" if j % 4 == 2 else "+", z[j]) for j in (2, 4, 6, 8, 10, 12)])
    return out


def kernel_26():
    k = Kernel()
    k.comment("Columns: thirteen DCT-IIIs of length 2.")
    us, vs = [], []
    for j, (ea, eb) in enumerate(PRINTED_26):
        a = k.entry(f"a{j}", ea)
        b = k.entry(f"b{j}", eb)
        m = k.let(f"m{j}", f"{b} * kSqrtHalf<T>")
        ha = k.let(f"ha{j}", f"{a} * T(0.5)")
        us.append(k.let(f"u{j}", f"{ha} + {m}"))
        vs.append(k.let(f"v{j}", f"{ha} - {m}"))
    k.comment("Rows: two DCT-IIIs of length 13, P from u and M from v.")
    P = thirteen(k, "P", us)
    M = thirteen(k, "M", vs)
    first, second = parse_out_26()
    for n in range(13):
        for dest, (row, i) in ((n, first[n]), (25 - n, second[n])):
            k.put(dest, (P if row == "P" else M)[i])
    return k


def kernel_28():
    k = Kernel()
    k.comment("Columns: seven DCT-IIIs of length 4 over the folded 4 x 7 array.")
    zs = []
    for k2 in range(7):
        X = [k.entry(f"X{k1}_{k2}", PRINTED_28[k1][k2]) for k1 in range(4)]
        h = k.let(f"h{k2}", f"{X[0]} * T(0.5)")
        t = k.let(f"t{k2}", f"{X[2]} * kSqrtHalf<T>")
        u = k.let(f"u{k2}", f"{h} + {t}")
        w = k.let(f"w{k2}", f"{h} - {t}")
        e = k.let(f"e{k2}", f"{X[1]} * C8 + {X[3]} * S8")
        f = k.let(f"f{k2}", f"{X[1]} * S8 - {X[3]} * C8")
        zs.append([k.let(f"Z0_{k2}", f"{u} + {e}"), k.let(f"Z1_{k2}", f"{w} + {f}"),
                   k.let(f"Z2_{k2}", f"{w} - {f}"), k.let(f"Z3_{k2}", f"{u} - {e}")])
    k.comment("Rows: four DCT-IIIs of length 7; outputs scattered.")
    for i1 in range(4):
        outs = seven(k, f"r{i1}", [zs[k2][i1] for k2 in range(7)], C7_21)
        for i2 in range(7):
            k.put(PERM_28[i1][i2], outs[i2])
    return k


def kernel_30():
    k = Kernel()
    k.comment("Columns: six DCT-IIIs of length 5 over the folded 5 x 6 array,")
    k.comment("first input at full weight. n4 = -c4 and n3 = -c3 enter with the")
    k.comment("opposite sign.")
    zs = []
    for j in range(6):
        X = [k.entry(f"X{m}_{j}", PRINTED_30[m][j]) for m in range(5)]
        e = k.let(f"e{j}", f"{X[2]} * c2 + ({X[0]} - {X[4]} * n4)")
        ep = k.let(f"ep{j}", f"({X[0]} - {X[4]} * c2) + {X[2]} * n4")
        p1 = k.let(f"p{j}_1", f"{X[1]} * c1")
        p3 = k.let(f"p{j}_3", f"{X[3]} * n3")
        o = k.let(f"o{j}", f"{X[3]} * c1 + {X[1]} * n3")
        zs.append([k.let(f"Z0_{j}", f"({p1} + {e}) - {p3}"), k.let(f"Z1_{j}", f"{ep} - {o}"),
                   k.let(f"Z2_{j}", f"({X[0]} - {X[2]}) + {X[4]}"), k.let(f"Z3_{j}", f"{ep} + {o}"),
                   k.let(f"Z4_{j}", f"({e} + {p3}) - {p1}")])
    k.comment("Rows: five DCT-IIIs of length 6 as a length-2 then a length-3 stage.")
    for k1 in range(5):
        Z = [zs[j][k1] for j in range(6)]
        p = k.let(f"p{k1}", f"{Z[3]} * kSqrtHalf<T>")
        q = k.let(f"q{k1}", f"({Z[1]} + {Z[5]}) * kSqrtHalf<T>")
        r = k.let(f"rd{k1}", f"({Z[1]} - {Z[5]}) * kSqrtHalf<T>")
        for sign, name, outs in (("+", "P", (0, 4, 3)), ("-", "M", (5, 1, 2))):
            w0 = k.let(f"W{name}{k1}_0", f"{Z[0]} {sign} {p}")
            w1 = k.let(f"W{name}{k1}_1", f"{Z[2]} {sign} {q}")
            w2 = k.let(f"W{name}{k1}_2", f"{Z[4]} {sign} {r}")
            a = k.let(f"a{name}{k1}", f"{w2} * T(0.5) + {w0}")
            t = k.let(f"t{name}{k1}", f"{w1} * r3")
            k.put(PERM_30[k1][outs[0]], f"{a} + {t}")
            k.put(PERM_30[k1][outs[1]], f"{w0} - {w2}")
            k.put(PERM_30[k1][outs[2]], f"{a} - {t}")
    return k


def kernel_35():
    k = Kernel()
    k.comment("Stage 1: seven DCT-IIIs of length 5 down the columns of the folded")
    k.comment("5 x 7 array; t1 and t3 are stored negative.")
    zs = []
    for b in range(7):
        u = [k.entry(f"U{a}_{b}", PRINTED_35[a][b]) for a in range(5)]
        h = k.let(f"h{b}", f"{u[0]} * T(0.5)")
        e = k.let(f"e{b}", f"({h} - {u[4]} * t1) + {u[2]} * t2")
        f = k.let(f"f{b}", f"({h} - {u[4]} * t2) + {u[2]} * t1")
        q = k.let(f"q{b}", f"{u[3]} * t0 + {u[1]} * t3")
        zs.append([k.let(f"Z0_{b}", f"({e} + {u[1]} * t0) - {u[3]} * t3"), k.let(f"Z1_{b}", f"{f} - {q}"),
                   k.let(f"Z2_{b}", f"({h} - {u[2]}) + {u[4]}"), k.let(f"Z3_{b}", f"{f} + {q}"),
                   k.let(f"Z4_{b}", f"({e} + {u[3]} * t3) - {u[1]} * t0")])
    k.comment("Stage 2: five DCT-IIIs of length 7 along the rows, first input doubled.")
    for k1 in range(5):
        v = [zs[b][k1] for b in range(7)]
        p = f"r{k1}"
        h = k.let(f"h{p}", f"({v[0]} + {v[0]}) * T(0.5)")
        e0 = k.let(f"e{p}_0", f"(({h} + {v[6]} * t5) + {v[4]} * t9) + {v[2]} * t6")
        p0 = k.let(f"p{p}_0", f"{v[5]} * t7 + {v[3]} * t8")
        e1 = k.let(f"e{p}_1", f"(({h} - {v[6]} * t9) - {v[4]} * t6) + {v[2]} * t5")
        p1 = k.let(f"p{p}_1", f"{v[5]} * t4 + {v[3]} * t7")
        e2 = k.let(f"e{p}_2", f"(({h} + {v[6]} * t6) - {v[4]} * t5) - {v[2]} * t9")
        p2 = k.let(f"p{p}_2", f"{v[5]} * t8 - {v[3]} * t4")
        q4 = k.let(f"q{p}_4", f"{v[1]} * t4")
        q8 = k.let(f"q{p}_8", f"{v[1]} * t8")
        q7 = k.let(f"q{p}_7", f"{v[1]} * t7")
        outs = [f"({e0} + {p0}) + {q4}", f"({e1} - {p1}) + {q8}", f"({e2} + {p2}) + {q7}",
                f"(({h} - {v[2]}) + {v[4]}) - {v[6]}",
                f"({e2} - {p2}) - {q7}", f"({e1} + {p1}) - {q8}", f"({e0} - {p0}) - {q4}"]
        for k2 in range(7):
            k.put(PERM_35[k1][k2], outs[k2])
    return k


def kernel_36():
    k = Kernel()
    k.comment("Stage 1: nine DCT-IIIs of length 4 over the groups of mirrored pairs.")
    zs = []
    for j in range(9):
        pj = [k.entry(f"p{j}_{i}", PRINTED_36[j][i]) for i in range(4)]
        h = k.let(f"h{j}", f"{pj[0]} * T(0.5)")
        e = k.let(f"e{j}", f"{pj[2]} * kSqrtHalf<T>")
        a = k.let(f"a{j}", f"{pj[1]} * t0 + {pj[3]} * t1")
        b = k.let(f"b{j}", f"{pj[1]} * t1 - {pj[3]} * t0")
        hp = k.let(f"hp{j}", f"{h} + {e}")
        hm = k.let(f"hm{j}", f"{h} - {e}")
        zs.append([k.let(f"Z{j}_0", f"{hp} + {a}"), k.let(f"Z{j}_1", f"{hm} + {b}"),
                   k.let(f"Z{j}_2", f"{hm} - {b}"), k.let(f"Z{j}_3", f"{hp} - {a}")])
    k.comment("Stage 2: four DCT-IIIs of length 9 split into even and odd j.")
    coefs = [line.split() for line in COEF_36.strip().splitlines()]
    for k1 in range(4):
        V = [None] * 9
        V[0] = k.let(f"V{k1}_0", f"{zs[0][k1]} + {zs[0][k1]}")
        for j in range(1, 9):
            V[j] = zs[j][k1]
        hv = k.let(f"hv{k1}", f"{V[0]} * T(0.5)")
        p3 = k.let(f"m{k1}_3", f"{V[3]} * t8")
        p6 = k.let(f"m{k1}_6", f"{V[6]} * T(0.5)")
        shared = {(3, "t8"): p3, (6, "1/2"): p6}

        def term(j, c):
            neg = c.startswith("-")
            c = c.lstrip("-")
            if c == "1":
                t = V[j]
            elif (j, c) in shared:
                t = shared[(j, c)]
            elif c == "1/2":
                t = f"{V[j]} * T(0.5)"
            else:
                t = f"{V[j]} * {c}"
            return ("-" if neg else "+"), t

        outs = {}
        for row, m in enumerate((1, 3, 5, 7)):
            c = coefs[row]
            e = genlib.chain(hv, [term(j, c[j - 1]) for j in (2, 4, 6, 8) if c[j - 1] != "0"])
            ename = k.let(f"E{k1}_{m}", e)
            if m == 3:
                # The three products by t8 share one factor: t8 V1 - (t8 V5 + t8 V7).
                assert c[0] == "t8" and c[4] == "-t8" and c[6] == "-t8" and c[2] == "0"
                o = f"{V[1]} * t8 - ({V[5]} * t8 + {V[7]} * t8)"
            else:
                terms = [term(j, c[j - 1]) for j in (1, 3, 5, 7)]
                assert terms[0][0] == "+"
                o = genlib.chain(terms[0][1], terms[1:])
            oname = k.let(f"O{k1}_{m}", o)
            outs[m] = f"{ename} + {oname}"
            outs[18 - m] = f"{ename} - {oname}"
        outs[9] = genlib.chain(hv, [("-" if coefs[4][j - 1] == "-1" else "+", V[j]) for j in (2, 4, 6, 8)])
        for col, m in enumerate(range(1, 18, 2)):
            k.put(PERM_36[k1][col], outs[m])
    return k



# ------------------------------------------------- power-of-two split steps

class Split:
    """The split-radix DCT-III stages of lengths 2 to 32 as straight-line code;
    the same operations, in the same order, as the length-8 and length-16
    butterflies, so a stage here gives their bits. Pairs are (cos, sin) names."""

    def __init__(self, k):
        self.k = k

    def k2(self, p, u0, u1):
        k = self.k
        a = k.let(f"{p}h", f"{u0} * T(0.5)")
        b = k.let(f"{p}r", f"{u1} * kSqrtHalf<T>")
        return [k.let(f"{p}0", f"{a} + {b}"), k.let(f"{p}1", f"{a} - {b}")]

    def k4(self, p, u, pair):
        k = self.k
        c, s = pair
        e0, e1 = self.k2(f"{p}e", u[0], u[2])
        o0 = k.let(f"{p}o0", f"({u[1]} * {c}) + ({u[3]} * {s})")
        o1 = k.let(f"{p}o1", f"({u[1]} * {s}) - ({u[3]} * {c})")
        return [k.let(f"{p}_0", f"{e0} + {o0}"), k.let(f"{p}_1", f"{e1} + {o1}"),
                k.let(f"{p}_2", f"{e1} - {o1}"), k.let(f"{p}_3", f"{e0} - {o0}")]

    def fold(self, p, u):
        """The odd inputs as neighbouring sums and end-first differences, each
        starting with a doubled input that the next stage halves again."""
        k = self.k
        n = len(u)
        q = n // 4
        sums = [k.let(f"{p}s0", f"{u[1]} + {u[1]}")]
        diffs = [k.let(f"{p}d0", f"{u[n - 1]} + {u[n - 1]}")]
        for j in range(1, q):
            sums.append(k.let(f"{p}s{j}", f"{u[4 * j - 1]} + {u[4 * j + 1]}"))
            diffs.append(k.let(f"{p}d{j}", f"{u[n - 1 - 4 * j]} - {u[n + 1 - 4 * j]}"))
        return sums, diffs

    def join(self, p, e, a, b, rot, named=True):
        k = self.k
        h = len(e)
        n = 2 * h
        o = [None] * h
        for j, (c, s) in enumerate(rot):
            if j % 2 == 0:
                o[j] = k.let(f"{p}o{j}", f"({a[j]} * {c}) + ({b[j]} * {s})")
                o[h - 1 - j] = k.let(f"{p}o{h - 1 - j}", f"({a[j]} * {s}) - ({b[j]} * {c})")
            else:
                o[j] = k.let(f"{p}o{j}", f"({a[j]} * {c}) - ({b[j]} * {s})")
                o[h - 1 - j] = k.let(f"{p}o{h - 1 - j}", f"({a[j]} * {s}) + ({b[j]} * {c})")
        y = [None] * n
        for i in range(h):
            y[i] = f"{e[i]} + {o[i]}"
            y[n - 1 - i] = f"{e[i]} - {o[i]}"
        if named:
            y = [k.let(f"{p}_{i}", y[i]) for i in range(n)]
        return y

    def k8(self, p, u, pairs):
        """pairs: tw(1/16), tw(3/16), tw(1/8)."""
        e = self.k4(f"{p}e", u[0::2], pairs[2])
        sums, diffs = self.fold(f"{p}f", u)
        a = self.k2(f"{p}a", sums[0], sums[1])
        b = self.k2(f"{p}b", diffs[0], diffs[1])
        return self.join(f"{p}j", e, a, b, pairs[0:2])

    def k16(self, p, u, pairs):
        """pairs: the nine pairs of the length-16 table."""
        e = self.k8(f"{p}e", u[0::2], pairs[6:9])
        sums, diffs = self.fold(f"{p}f", u)
        a = self.k4(f"{p}a", sums, pairs[4])
        b = self.k4(f"{p}b", diffs, pairs[5])
        return self.join(f"{p}j", e, a, b, pairs[0:4])


def pair_names(first, count):
    return [(f"c{p}", f"s{p}") for p in range(first, first + count)]


def table_consts(count):
    names = [f"c{p} = t[{2 * p}], s{p} = t[{2 * p + 1}]" for p in range(count)]
    return [f"const T {', '.join(names[i:i + 4])};" for i in range(0, count, 4)]


def kernel_32():
    k = Kernel()
    sp = Split(k)
    pairs = pair_names(0, 20)
    x = [f"x[{i}]" for i in range(32)]
    k.comment("Half transform: the length-16 stage on the even inputs.")
    e = sp.k16("E", x[0::2], pairs[11:20])
    k.comment("The odd inputs folded, two length-8 stages, the rotation.")
    sums, diffs = sp.fold("F", x)
    a = sp.k8("A", sums, pairs[8:11])
    b = sp.k8("B", diffs, pairs[8:11])
    y = sp.join("J", e, a, b, pairs[0:8], named=False)
    for i in range(32):
        k.put(i, y[i])
    return k


def odd_64():
    k = Kernel()
    sp = Split(k)
    pairs = pair_names(0, 25)
    x = [f"x[{i}]" for i in range(64)]
    e = [f"e[{i}]" for i in range(32)]
    sums, diffs = sp.fold("F", x)
    a = sp.k16("A", sums, pairs[16:25])
    b = sp.k16("B", diffs, pairs[16:25])
    y = sp.join("J", e, a, b, pairs[0:16], named=False)
    for i in range(64):
        k.put(i, y[i])
    return k


def header_odd_64():
    body = odd_64()
    out = [
        "// Generated by tools/gen_dct3_butterflies.py; do not edit.",
        "//",
        "// The odd half of the DCT-III of length 64 and its join with the even half:",
        "// the odd inputs folded into sums and differences, two length-16 stages",
        "// (the operations of the length-16 butterfly), 16 rotations and the output",
        "// butterflies. Straight-line; every sum keeps its grouping.",
        "#pragma once",
        "",
        '#include "butterflies.h"',
        "",
        "namespace kelto::dct3_join64 {",
        "",
        "// x: the 64 inputs of the block; e: the DCT-III of length 32 of its even",
        "// inputs; t: tw((2p+1)/128) for p = 0..15, then the nine pairs of the",
        "// length-16 table, cosine first.",
        "template <class T, class V>",
        "inline void join(const V (&x)[64], const V (&e)[32], V (&y)[64], const T* t) {",
    ]
    out += [f"    {line}" for line in table_consts(25)]
    out += [f"    {line}" for line in body.lines]
    out += ["}", "", "}  // namespace kelto::dct3_join64"]
    return "\n".join(out) + "\n"


# ------------------------------------------------------------ files

KERNELS = {
    21: dict(
        kernel=kernel_21,
        what=["DCT-III of length 21 = 3 x 7 by prime-factor composition: seven",
              "length-3 kernels over folded triples, three length-7 kernels, a fixed",
              "output permutation; no twiddle between the stages."],
        ctor="Dct3Butterfly21(std::array<T, 6> twiddles, T sqrt3_half) : tw_(twiddles), r3_(sqrt3_half) {}",
        ctor_doc="twiddles: (cos, sin) of pi/14, pi/7, 3pi/14; sqrt3_half = cos(pi/6); in T.",
        fields=["std::array<T, 6> tw_;", "T r3_;"],
        consts=["const T c1 = tw_[0], c6 = tw_[1], c2 = tw_[2], c5 = tw_[3], c3 = tw_[4], c4 = tw_[5];",
                "const T r3 = r3_;"],
    ),
    24: dict(
        kernel=kernel_24,
        what=["DCT-III of length 24 = 3 x 8 by prime-factor composition: eight",
              "length-3 kernels over folded triples, three length-8 kernels, a fixed",
              "output permutation; no twiddle between the stages."],
        ctor="Dct3Butterfly24(std::array<T, 6> twiddles, T sqrt3_half) : tw_(twiddles), r3_(sqrt3_half) {}",
        ctor_doc="twiddles: (cos, sin) of pi/16, 3pi/16, pi/8; sqrt3_half = cos(pi/6); in T.",
        fields=["std::array<T, 6> tw_;", "T r3_;"],
        consts=["const T C16 = tw_[0], S16 = tw_[1], C316 = tw_[2], S316 = tw_[3], C8 = tw_[4], S8 = tw_[5];",
                "const T r3 = r3_;"],
    ),
    26: dict(
        kernel=kernel_26,
        what=["DCT-III of length 26 = 2 x 13 by prime-factor composition: thirteen",
              "length-2 kernels over folded pairs, two length-13 kernels evaluated",
              "directly from their even and odd halves, a fixed output permutation."],
        ctor="explicit Dct3Butterfly26(std::array<T, 12> twiddles) : tw_(twiddles) {}",
        ctor_doc="twiddles: (cos, sin) of pi k/26 for k = 1..6; in T. The sines are the cosines c12 .. c7.",
        fields=["std::array<T, 12> tw_;"],
        consts=["const T c1 = tw_[0], c12 = tw_[1], c2 = tw_[2], c11 = tw_[3], c3 = tw_[4], c10 = tw_[5];",
                "const T c4 = tw_[6], c9 = tw_[7], c5 = tw_[8], c8 = tw_[9], c6 = tw_[10], c7 = tw_[11];"],
    ),
    28: dict(
        kernel=kernel_28,
        what=["DCT-III of length 28 = 4 x 7 by prime-factor composition: seven",
              "length-4 kernels down the folded array, four length-7 kernels along it,",
              "a fixed output permutation; no twiddle between the stages."],
        ctor="explicit Dct3Butterfly28(std::array<T, 8> twiddles) : tw_(twiddles) {}",
        ctor_doc="twiddles: (cos, sin) of pi/8, pi/14, pi/7, 3pi/14; in T.",
        fields=["std::array<T, 8> tw_;"],
        consts=["const T C8 = tw_[0], S8 = tw_[1];",
                "const T c1 = tw_[2], c6 = tw_[3], c2 = tw_[4], c5 = tw_[5], c3 = tw_[6], c4 = tw_[7];"],
    ),
    30: dict(
        kernel=kernel_30,
        what=["DCT-III of length 30 = 5 x 6 by prime-factor composition: six",
              "length-5 kernels down the folded array, five length-6 kernels (a",
              "length-2 then a length-3 stage) along it, a fixed output permutation."],
        ctor="Dct3Butterfly30(std::array<T, 4> twiddles, T sqrt3_half) : tw_(twiddles), r3_(sqrt3_half) {}",
        ctor_doc="twiddles: cos(pi/10), -sin(pi/10), cos(pi/5), -sin(pi/5) (the sines as\n"
                 "    // sincospi returns them, negative); sqrt3_half = cos(pi/6); in T.",
        fields=["std::array<T, 4> tw_;", "T r3_;"],
        consts=["const T c1 = tw_[0], n4 = tw_[1], c2 = tw_[2], n3 = tw_[3];", "const T r3 = r3_;"],
    ),
    32: dict(
        kernel=kernel_32,
        what=["DCT-III of length 32 by one split step: the length-16 stage on the even",
              "inputs, two length-8 stages on the folded odd inputs, eight rotations.",
              "The stages perform the operations of the length-16 and length-8",
              "butterflies, so they give their bits."],
        ctor="explicit Dct3Butterfly32(std::array<T, 40> table) : t_(table) {}",
        ctor_doc="table: tw((2p+1)/64) for p = 0..7 (the rotation), tw(1/16), tw(3/16),\n"
                 "    // tw(1/8) (the length-8 table), then the nine pairs of the length-16\n"
                 "    // table; pairs (cos, sin) in T.",
        fields=["std::array<T, 40> t_;"],
        consts=["const T* t = t_.data();"] + table_consts(20),
    ),
    35: dict(
        kernel=kernel_35,
        what=["DCT-III of length 35 = 5 x 7 by prime-factor composition: seven",
              "length-5 kernels down the folded array, five length-7 kernels along",
              "it, a fixed output permutation; no twiddle between the stages."],
        ctor="explicit Dct3Butterfly35(std::array<T, 10> table) : t_(table) {}",
        ctor_doc="table: the length-5 constants cos(pi/10), -sin(pi/10), cos(pi/5),\n"
                 "    // -sin(pi/5), then (cos, sin) of pi/14, pi/7, 3pi/14; in T.",
        fields=["std::array<T, 10> t_;"],
        consts=["const T t0 = t_[0], t1 = t_[1], t2 = t_[2], t3 = t_[3], t4 = t_[4];",
                "const T t5 = t_[5], t6 = t_[6], t7 = t_[7], t8 = t_[8], t9 = t_[9];"],
    ),
    36: dict(
        kernel=kernel_36,
        what=["DCT-III of length 36 = 4 x 9 by prime-factor composition: nine",
              "length-4 kernels over groups of mirrored pairs, four length-9 kernels",
              "split into even and odd halves, a fixed output permutation."],
        ctor="explicit Dct3Butterfly36(std::array<T, 9> table) : t_(table) {}",
        ctor_doc="table: (cos, sin) of pi/8, pi/18, pi/9, 2pi/9, then cos(pi/6); in T.",
        fields=["std::array<T, 9> t_;"],
        consts=["const T t0 = t_[0], t1 = t_[1], t2 = t_[2], t3 = t_[3], t4 = t_[4];",
                "const T t5 = t_[5], t6 = t_[6], t7 = t_[7], t8 = t_[8];"],
    ),
}


def header(n):
    info = KERNELS[n]
    body = info["kernel"]()
    out = []
    emit = out.append
    emit("// Generated by tools/gen_dct3_butterflies.py; do not edit.")
    emit("//")
    for line in info["what"]:
        emit(f"// {line}")
    emit("// Every sum keeps the grouping the generator gives it, so the bits are fixed.")
    out += genlib.butterfly_open(f"Dct3Butterfly{n}", n, std_includes=("array",))
    emit(f"    // {info['ctor_doc']}")
    emit(f"    {info['ctor']}")
    emit("")
    out += genlib.kernel_open(n)
    for line in info["consts"]:
        emit(f"        {line}")
    for line in body.lines:
        emit(f"        {line}")
    emit("    }")
    emit("")
    emit("private:")
    for line in info["fields"]:
        emit(f"    {line}")
    emit("};")
    emit("")
    out += genlib.butterfly_close(f"Dct3Butterfly{n}")
    return "\n".join(out) + "\n"


def source(n):
    return genlib.butterfly_source("// Generated by tools/gen_dct3_butterflies.py; do not edit.",
                                   f"type3/butterfly{n}.h", f"Dct3Butterfly{n}")


def main():
    check()
    files = {}
    for n in LENGTHS:
        files.update(genlib.butterfly_files("src/type3", n, header(n), source(n)))
    files["src/type3/butterfly64_join.h"] = header_odd_64()
    genlib.emit(files)


if __name__ == "__main__":
    main()
