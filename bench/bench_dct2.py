"""DCT-II through a reused kelto.DctPlan against scipy.fft.dct (type 2) and
FFTW's REDFT10 through pyfftw, on the same arrays in one process.

Prints the time of each and the ratios scipy/kelto and fftw/kelto (above 1
means kelto is faster). A benchmark, not a test.
"""
import argparse
import sys
import timeit

import numpy as np
import scipy.fft

import kelto

try:
    import pyfftw
except ImportError:  # pragma: no cover - the comparison is optional
    pyfftw = None

# Powers of two (split radix), multiples of 3, 5, 6, 7, 9, 11 and 13 (mixed
# radix), even lengths of the radix-2 step, primes and 2^k * prime (FFT).
LENGTHS = [8, 12, 16, 27, 28, 32, 33, 34, 64, 77, 100, 128, 143, 243, 256, 319, 500, 512, 544,
           1000, 1001, 1024, 1072, 1331, 1536, 2048, 2197, 3000, 4096, 4099, 10000, 16384,
           65536, 100000, 2 ** 18, 2 ** 20]


def best_time(fn, budget=0.2):
    """Seconds per call: best of a few repeats of an auto-sized loop."""
    timer = timeit.Timer(fn)
    number, _ = timer.autorange()
    number = max(1, int(number * budget / 0.2))
    return min(timer.repeat(repeat=5, number=number)) / number


def bench_one(n, dtype, batch):
    rng = np.random.default_rng(n)
    x = rng.standard_normal(n * batch).astype(dtype)
    plan = kelto.DctPlan("type2", n, dtype="f32" if dtype == np.float32 else "f64")
    x2 = x.reshape(batch, n)
    out2 = np.empty_like(x2)
    if batch == 1:
        t_kelto = best_time(lambda: plan.execute_into(x, out2[0]))
    else:
        # A plan takes one block per call: a batch is a loop over the rows.
        rows = list(zip(x2, out2))
        t_kelto = best_time(lambda: [plan.execute_into(r, o) for r, o in rows])

    t_scipy = best_time(lambda: scipy.fft.dct(x2, type=2, axis=-1))

    t_fftw = float("nan")
    if pyfftw is not None:
        a = pyfftw.empty_aligned((batch, n), dtype=dtype)
        b = pyfftw.empty_aligned((batch, n), dtype=dtype)
        a[:] = x2
        fft = pyfftw.FFTW(a, b, axes=(-1,), direction="FFTW_REDFT10", flags=("FFTW_MEASURE",), threads=1)
        a[:] = x2
        t_fftw = best_time(fft)
        # FFTW's REDFT10 is twice our unnormalised DCT-II.
        ours = np.stack([plan.execute_into(r) for r in x2])
        if not np.allclose(2 * ours, fft(), rtol=1e-3, atol=1e-3 * np.sqrt(n)):
            print(f"warning: kelto and FFTW disagree at n={n}", file=sys.stderr)
    return t_kelto, t_scipy, t_fftw


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--lengths", type=int, nargs="*", default=LENGTHS)
    parser.add_argument("--batches", type=int, nargs="*", default=[1, 16])
    args = parser.parse_args()
    print(f"{'dtype':7} {'n':>8} {'batch':>5} {'kelto us':>10} {'scipy us':>10} {'fftw us':>10}"
          f" {'scipy/kelto':>11} {'fftw/kelto':>10}")
    for dtype in (np.float32, np.float64):
        for batch in args.batches:
            for n in args.lengths:
                if n * batch > 2 ** 21:
                    continue
                tk, ts, tf = bench_one(n, dtype, batch)
                print(f"{np.dtype(dtype).name:7} {n:8d} {batch:5d} {tk * 1e6:10.2f} {ts * 1e6:10.2f}"
                      f" {tf * 1e6:10.2f} {ts / tk:11.2f} {tf / tk:10.2f}", flush=True)


if __name__ == "__main__":
    main()
