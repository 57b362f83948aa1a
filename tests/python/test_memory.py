"""Running out of memory while planning raises; it never ends the process.

A child interpreter caps its address space 32 MiB above its current size and
plans every kind at a length whose FFT needs several times that.
"""
import json
import os
import subprocess
import sys
import textwrap

import kelto
import reference

LENGTH = 1999966  # 2 x 999983: a prime-length FFT underneath

_CAPPED_SCRIPT = textwrap.dedent(
    """
    import json, resource, sys
    import numpy
    import kelto

    def vm_size():
        with open("/proc/self/status") as f:
            for line in f:
                if line.startswith("VmSize:"):
                    return int(line.split()[1]) * 1024
        raise RuntimeError("no VmSize")

    try:
        soft, hard = resource.getrlimit(resource.RLIMIT_AS)
        resource.setrlimit(resource.RLIMIT_AS, (vm_size() + (32 << 20), hard))
    except (OSError, ValueError, RuntimeError):
        sys.exit(77)
    for kind in json.loads(sys.argv[1]):
        for dtype in ("f32", "f64"):
            try:
                kelto.DctPlan(kind, int(sys.argv[2]), dtype)
                outcome = "planned"
            except MemoryError:
                outcome = "MemoryError"
            except ValueError as e:
                outcome = "ValueError: " + str(e)
            except BaseException as e:
                outcome = "unexpected " + type(e).__name__ + ": " + str(e)
            print(json.dumps([kind, dtype, outcome]), flush=True)
    """
)


def test_planning_beyond_the_address_space_raises():
    kinds = list(reference.KINDS) + ["mdct", "imdct"]
    env = dict(os.environ)
    env["PYTHONPATH"] = os.pathsep.join([os.path.dirname(kelto.__file__)] + sys.path)
    env["OPENBLAS_NUM_THREADS"] = "1"
    proc = subprocess.run(
        [sys.executable, "-c", _CAPPED_SCRIPT, json.dumps(kinds), str(LENGTH)],
        capture_output=True, text=True, timeout=300, env=env,
    )
    if proc.returncode == 77:
        import pytest

        pytest.skip("the address space cannot be capped here")
    assert proc.returncode == 0, f"child died ({proc.returncode}):\n{proc.stdout[-2000:]}\n{proc.stderr[-2000:]}"
    results = {(k, d): o for k, d, o in (json.loads(line) for line in proc.stdout.splitlines())}
    assert len(results) == 2 * len(kinds)
    # Every refusal is a MemoryError or the ValueError of an allocation failure.
    unclean = {key: o for key, o in results.items()
               if o != "planned" and o != "MemoryError" and "allocate" not in o}
    assert unclean == {}
    # The transforms whose FFT is of 999983 points cannot fit.
    for kind in ("type2", "dct3", "dst2", "dst3"):
        for dtype in ("f32", "f64"):
            assert results[(kind, dtype)] != "planned", (kind, dtype)
