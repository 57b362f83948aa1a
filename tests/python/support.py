"""Shared helpers of the Python tests: test data, tolerances, kind availability, threads."""

import functools
import math
import threading

import numpy as np
import pytest

import kelto
import reference

DTYPES = {"f32": np.float32, "f64": np.float64}


def data(n, seed=0):
    """n values in [-1, 1) that are exact in float32, as float64."""
    rng = np.random.default_rng(seed * 100003 + n)
    return rng.uniform(-1.0, 1.0, n).astype(np.float32).astype(np.float64)


@functools.lru_cache(maxsize=None)
def _expected(kind, n, seed, scaling):
    return tuple(reference.transform(kind, data(n, seed).tolist(), scaling))


def expected(kind, n, seed=0, scaling="none"):
    """Reference output of `kind` on data(n, seed) (input length n)."""
    return np.array(_expected(kind, n, seed, scaling))


def assert_close(got, want, dtype):
    """Per-element error within a few units of rounding, growing with log N."""
    got = np.asarray(got, dtype=np.float64)
    want = np.asarray(want, dtype=np.float64)
    assert got.shape == want.shape
    n = max(len(want), 1)
    eps = np.finfo(DTYPES[dtype]).eps
    rms = math.sqrt(float(np.mean(want * want))) if len(want) else 0.0
    tol = 10.0 * eps * math.log2(2 * n + 2) * max(rms, 1e-30)
    err = float(np.max(np.abs(got - want))) if len(want) else 0.0
    assert err <= tol, f"max error {err:.3e} above {tol:.3e} (N={n}, {dtype})"


def runs_with_lock_released(call, attempts=3):
    """Whether another Python thread gets to run while `call()` is in progress.

    With a very long switch interval the interpreter never takes the lock
    away from the calling thread, so a waiting thread only runs if `call`
    itself releases the lock. A release can go unseen when the waiting thread
    is not scheduled in time, hence a few attempts."""
    return any(_observed_release(call) for _ in range(attempts))


def _observed_release(call):
    import sys
    import threading

    go = threading.Event()
    seen = []
    finished = [False]

    def observer():
        go.wait()
        seen.append(finished[0])

    old = sys.getswitchinterval()
    t = threading.Thread(target=observer)
    t.start()
    try:
        sys.setswitchinterval(1000.0)
        go.set()
        call()
        finished[0] = True
    finally:
        sys.setswitchinterval(old)
        go.set()
        t.join()
    return seen == [False]


def failures_in_threads(check, rounds, count=8):
    """Runs `check(i)` `rounds` times in each of `count` threads released
    together; returns the indices of the threads whose check came out false
    (each stops there) and the repr of any exception raised."""
    failures = []
    barrier = threading.Barrier(count)

    def work(i):
        try:
            barrier.wait()
            for _ in range(rounds):
                if not check(i):
                    failures.append(i)
                    return
        except Exception as e:  # pragma: no cover - reported by the caller
            failures.append(repr(e))

    threads = [threading.Thread(target=work, args=(i,)) for i in range(count)]
    for t in threads:
        t.start()
    for t in threads:
        t.join()
    return failures
