"""The module itself: contents, exported symbols, the internal-error class, and
arguments that must never stop or hang the interpreter."""

import importlib.util
import json
import os
import shutil
import subprocess
import sys
import textwrap

import numpy as np
import pytest

import kelto
import reference


def test_module_contents():
    public = {name for name in dir(kelto) if not name.startswith("_")}
    assert public == {"DctPlan", "DctPlan2D", "dct", "InternalError"}
    assert kelto.__doc__.startswith("kelto")
    assert "DctPlan(" in kelto.__doc__ and "dct(" in kelto.__doc__
    assert kelto.DctPlan.__name__ == "DctPlan" and kelto.DctPlan2D.__name__ == "DctPlan2D"
    assert kelto.dct.__module__ == "kelto"
    for cls in (kelto.DctPlan, kelto.DctPlan2D):
        with pytest.raises(TypeError):
            cls.extra = 1  # the classes are shared by the whole process


def test_internal_error_is_outside_exception():
    assert issubclass(kelto.InternalError, BaseException)
    assert not issubclass(kelto.InternalError, Exception)
    err = kelto.InternalError("panic text")
    assert str(err) == "panic text"
    try:
        raise err
    except Exception:  # pragma: no cover - must not be caught here
        pytest.fail("InternalError caught as Exception")
    except BaseException as e:
        assert e is err


def test_second_module_instance_shares_the_classes():
    spec = importlib.util.spec_from_file_location("kelto", kelto.__file__)
    other = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(other)
    assert other is not kelto
    assert other.DctPlan is kelto.DctPlan and other.DctPlan2D is kelto.DctPlan2D
    assert other.InternalError is kelto.InternalError
    np.testing.assert_array_equal(other.dct(np.arange(4.0)), kelto.dct(np.arange(4.0)))


@pytest.mark.skipif(shutil.which("nm") is None, reason="nm (binutils) is not installed")
def test_only_the_init_function_is_exported():
    out = subprocess.run(["nm", "-D", "--defined-only", kelto.__file__], capture_output=True, text=True,
                         check=True).stdout
    symbols = [line.split()[-1] for line in out.splitlines() if line.strip()]
    assert symbols == ["PyInit_kelto"]


HUGE_LENGTHS = [2**31 - 1, 2**32 + 1, 2**40, 2**61, 2**62 + 2, 2**63, 2**64 - 2, 2**64 - 1]

# Runs in a child with a bounded address space, so that a planner that tries
# to allocate a huge table fails instead of exhausting the machine, and a
# crash shows up as a failed child rather than a lost test session.
_HUGE_SCRIPT = textwrap.dedent(
    """
    import json, resource, sys
    resource.setrlimit(resource.RLIMIT_AS, (1 << 30, 1 << 30))
    import kelto
    kind = sys.argv[1]
    for dtype in ("f32", "f64"):
        for length in json.loads(sys.argv[2]):
            try:
                kelto.DctPlan(kind, length, dtype, "ortho")
                outcome = "planned"
            except (ValueError, MemoryError) as e:
                outcome = type(e).__name__
            except BaseException as e:
                outcome = "unexpected " + type(e).__name__ + ": " + str(e)
            print(json.dumps([kind, dtype, length, outcome]), flush=True)
    """
)


@pytest.mark.parametrize("kind", list(reference.KINDS) + ["mdct", "imdct"])
def test_huge_lengths_raise_instead_of_crashing(kind):
    env = dict(os.environ)
    env["PYTHONPATH"] = os.pathsep.join([os.path.dirname(kelto.__file__)] + sys.path)
    env["OPENBLAS_NUM_THREADS"] = "1"  # keeps numpy's import within the address-space bound
    proc = subprocess.run(
        [sys.executable, "-c", _HUGE_SCRIPT, kind, json.dumps(HUGE_LENGTHS)],
        capture_output=True, text=True, timeout=120, env=env,
    )
    assert proc.returncode == 0, f"child died ({proc.returncode}):\n{proc.stdout[-2000:]}\n{proc.stderr[-2000:]}"
    results = [json.loads(line) for line in proc.stdout.splitlines()]
    assert len(results) == 2 * len(HUGE_LENGTHS)
    unexpected = [r for r in results if r[3].startswith("unexpected")]
    assert unexpected == []
    # Such a plan could never run: the library reports the size instead.
    planned = [r for r in results if r[3] == "planned" and r[2] >= 2**40]
    assert planned == []
