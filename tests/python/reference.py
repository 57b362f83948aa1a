"""Direct O(N^2) definitions of every transform, in plain Python floats.

Each function takes a sequence of numbers and returns a list of the
unnormalised transform, as computed by the library's executors. `normalise`
applies the "scale" and "ortho" modes on top of the unnormalised result.
"""

import math

# The sixteen DCT/DST kinds by the library's kind keys.
KINDS = (
    "dct1", "dst1", "type2", "dct3", "type4", "dst2", "dst3", "dst4",
    "dct5", "dst5", "dct6", "dst6", "dct7", "dst7", "dct8", "dst8",
)

# Shortest length each kind plans.
MINIMUM_LENGTH = {kind: 1 for kind in KINDS}
MINIMUM_LENGTH["dct1"] = 2


def _cos_table(period):
    """cos(2*pi*i/period) for i in 0..period-1, reduced exactly by integer index."""
    return [math.cos(2.0 * math.pi * i / period) for i in range(period)]


def _sin_table(period):
    return [math.sin(2.0 * math.pi * i / period) for i in range(period)]


def _matvec(x, table, period, index):
    """y_k = sum_n x_n * table[index(n, k) mod period]."""
    n_len = len(x)
    return [math.fsum(x[n] * table[index(n, k) % period] for n in range(n_len)) for k in range(n_len)]


def dct1(x):
    n = len(x)
    if n < 2:
        raise ValueError("DCT-I needs at least 2 points")
    # cos(pi*n*k/(N-1)) = cos(2*pi*n*k/(2(N-1)))
    period = 2 * (n - 1)
    c = _cos_table(period)
    out = []
    for k in range(n):
        terms = [x[0], (-1) ** k * x[n - 1]]
        terms += [2.0 * x[j] * c[(j * k) % period] for j in range(1, n - 1)]
        out.append(math.fsum(terms))
    return out


def dst1(x):
    n = len(x)
    period = 2 * (n + 1)
    return _matvec(x, _sin_table(period), period, lambda j, k: (j + 1) * (k + 1))


def dct2(x):
    n = len(x)
    period = 4 * n
    return _matvec(x, _cos_table(period), period, lambda j, k: (2 * j + 1) * k)


def dst2(x):
    n = len(x)
    period = 4 * n
    return _matvec(x, _sin_table(period), period, lambda j, k: (2 * j + 1) * (k + 1))


def dct3(x):
    n = len(x)
    period = 4 * n
    c = _cos_table(period)
    return [math.fsum([x[0] / 2] + [x[j] * c[(j * (2 * k + 1)) % period] for j in range(1, n)])
            for k in range(n)]


def dst3(x):
    n = len(x)
    period = 4 * n
    s = _sin_table(period)
    return [math.fsum([(-1) ** k * x[n - 1] / 2]
                      + [x[j] * s[((j + 1) * (2 * k + 1)) % period] for j in range(n - 1)])
            for k in range(n)]


def dct4(x):
    n = len(x)
    period = 8 * n
    return _matvec(x, _cos_table(period), period, lambda j, k: (2 * j + 1) * (2 * k + 1))


def dst4(x):
    n = len(x)
    period = 8 * n
    return _matvec(x, _sin_table(period), period, lambda j, k: (2 * j + 1) * (2 * k + 1))


def dct5(x):
    n = len(x)
    period = 2 * n - 1
    c = _cos_table(period)
    return [math.fsum([x[0] / 2] + [x[j] * c[(j * k) % period] for j in range(1, n)]) for k in range(n)]


def dst5(x):
    n = len(x)
    period = 2 * n + 1
    return _matvec(x, _sin_table(period), period, lambda j, k: (j + 1) * (k + 1))


def dct6(x):
    n = len(x)
    period = 2 * (2 * n - 1)
    c = _cos_table(period)
    return [math.fsum([x[j] * c[((2 * j + 1) * k) % period] for j in range(n - 1)]
                      + [(-1) ** k * x[n - 1] / 2])
            for k in range(n)]


def dst6(x):
    n = len(x)
    period = 2 * (2 * n + 1)
    return _matvec(x, _sin_table(period), period, lambda j, k: (2 * j + 1) * (k + 1))


def dct7(x):
    n = len(x)
    period = 2 * (2 * n - 1)
    c = _cos_table(period)
    return [math.fsum([x[0] / 2] + [x[j] * c[(j * (2 * k + 1)) % period] for j in range(1, n)])
            for k in range(n)]


def dst7(x):
    n = len(x)
    period = 2 * (2 * n + 1)
    return _matvec(x, _sin_table(period), period, lambda j, k: (j + 1) * (2 * k + 1))


def dct8(x):
    n = len(x)
    period = 2 * (4 * n + 2)
    return _matvec(x, _cos_table(period), period, lambda j, k: (2 * j + 1) * (2 * k + 1))


def dst8(x):
    n = len(x)
    period = 2 * (4 * n - 2)
    s = _sin_table(period)
    return [math.fsum([x[j] * s[((2 * j + 1) * (2 * k + 1)) % period] for j in range(n - 1)]
                      + [(-1) ** k * x[n - 1] / 2])
            for k in range(n)]


def mdct(x):
    """N coefficients from a frame of 2N values."""
    n = len(x) // 2
    # cos(pi/N*(j + 1/2 + N/2)*(k + 1/2)) = cos(2*pi*(2j + 1 + N)*(2k + 1)/(8N))
    period = 8 * n
    c = _cos_table(period)
    return [math.fsum(x[j] * c[((2 * j + 1 + n) * (2 * k + 1)) % period] for j in range(2 * n))
            for k in range(n)]


def imdct(x):
    """A frame of 2N values from N coefficients."""
    n = len(x)
    period = 8 * n
    c = _cos_table(period)
    return [math.fsum(x[k] * c[((2 * j + 1 + n) * (2 * k + 1)) % period] for k in range(n))
            for j in range(2 * n)]


TRANSFORMS = {
    "dct1": dct1, "dst1": dst1, "type2": dct2, "dct3": dct3, "type4": dct4, "dst2": dst2,
    "dst3": dst3, "dst4": dst4, "dct5": dct5, "dst5": dst5, "dct6": dct6, "dst6": dst6,
    "dct7": dct7, "dst7": dst7, "dct8": dct8, "dst8": dst8, "mdct": mdct, "imdct": imdct,
}

_R = math.sqrt(0.5)
_C = math.sqrt(2.0) - 1.0

# kind: (overall factor as a function of N, first output x 1/sqrt2,
#        last output x 1/sqrt2, input correction)
_ORTHO = {
    "dct1": (lambda n: math.sqrt(1.0 / (2.0 * (n - 1))), True, True, "both"),
    "dst1": (lambda n: math.sqrt(2.0 / (n + 1)), False, False, None),
    "type2": (lambda n: math.sqrt(2.0 / n), True, False, None),
    "dct3": (lambda n: math.sqrt(2.0 / n), False, False, "first"),
    "type4": (lambda n: math.sqrt(2.0 / n), False, False, None),
    "dst2": (lambda n: math.sqrt(2.0 / n), False, True, None),
    "dst3": (lambda n: math.sqrt(2.0 / n), False, False, "last"),
    "dst4": (lambda n: math.sqrt(2.0 / n), False, False, None),
    "dct5": (lambda n: math.sqrt(2.0 / (n - 0.5)), True, False, "first"),
    "dst5": (lambda n: math.sqrt(2.0 / (n + 0.5)), False, False, None),
    "dct6": (lambda n: math.sqrt(2.0 / (n - 0.5)), True, False, "last"),
    "dst6": (lambda n: math.sqrt(2.0 / (n + 0.5)), False, False, None),
    "dct7": (lambda n: math.sqrt(2.0 / (n - 0.5)), False, True, "first"),
    "dst7": (lambda n: math.sqrt(2.0 / (n + 0.5)), False, False, None),
    "dct8": (lambda n: math.sqrt(2.0 / (n + 0.5)), False, False, None),
    "dst8": (lambda n: math.sqrt(2.0 / (n - 0.5)), False, True, "last"),
}


def normalise(kind, x, y, scaling):
    """The output of `kind` under `scaling`, from its input x and unnormalised output y."""
    n = len(x)
    if scaling == "none":
        return list(y)
    if scaling == "scale":
        f = math.sqrt(2.0 / n)
        return [v * f for v in y]
    factor, first, last, correction = _ORTHO[kind]
    out = list(y)
    if correction == "first":
        out = [v + _C / 2 * x[0] for v in out]
    elif correction == "last":
        out = [v + (-1) ** j * _C / 2 * x[n - 1] for j, v in enumerate(out)]
    elif correction == "both":
        out = [v + (-1) ** j * _C * x[n - 1] + _C * x[0] for j, v in enumerate(out)]
    f = factor(n)
    out = [v * f for v in out]
    if first:
        out[0] *= _R
    if last:
        out[n - 1] *= _R
    return out


def transform(kind, x, scaling="none"):
    """The library's result for `kind` on x, normalised as asked."""
    x = [float(v) for v in x]
    y = TRANSFORMS[kind](x)
    if kind in ("mdct", "imdct"):
        return y
    return normalise(kind, x, y, scaling)
