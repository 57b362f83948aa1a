"""DctPlan: array checks, DCT-II values, the three ways to run a plan,
overlapping memory, read-only arrays and concurrent use."""

import re

import numpy as np
import pytest

import kelto
from support import DTYPES, assert_close, data, expected, failures_in_threads, runs_with_lock_released

LARGE_LENGTHS = [127, 211, 243, 256, 300, 512, 625, 997, 1000, 1024, 1155, 1638, 1999]


def exactly(text):
    return "^" + re.escape(text) + "$"


# ---------------------------------------------------------------- values


@pytest.mark.parametrize("dtype", ["f32", "f64"])
def test_dct2_values_lengths_1_to_100(dtype):
    for n in range(1, 101):
        plan = kelto.DctPlan("type2", n, dtype)
        x = data(n).astype(DTYPES[dtype])
        y = x.copy()
        assert plan.execute(y) is None
        assert_close(y, expected("type2", n), dtype)


@pytest.mark.parametrize("dtype", ["f32", "f64"])
@pytest.mark.parametrize("n", LARGE_LENGTHS)
def test_dct2_values_large_lengths(n, dtype):
    plan = kelto.DctPlan("dct2", n, dtype)
    out = plan(data(n).astype(DTYPES[dtype]))
    assert out.dtype == DTYPES[dtype]
    assert_close(out, expected("type2", n), dtype)


@pytest.mark.parametrize("dtype", ["f32", "f64"])
@pytest.mark.parametrize("n", [1, 2, 4, 7, 8, 64, 100, 1000])
@pytest.mark.parametrize("scaling", ["scale", "ortho"])
def test_dct2_normalised(scaling, n, dtype):
    plan = kelto.DctPlan("type2", n, dtype, scaling.upper())
    out = plan(data(n).astype(DTYPES[dtype]))
    assert_close(out, expected("type2", n, scaling=scaling), dtype)


def test_dct2_scale_and_ortho_by_hand():
    x = np.array([1.0, -2.0, 0.5, 3.0, 0.0, 1.5, -1.0, 2.0])
    raw = kelto.DctPlan("dct2", 8)(x)
    np.testing.assert_allclose(kelto.DctPlan("dct2", 8, scaling="scale")(x), raw * 0.5, rtol=1e-15, atol=1e-15)
    ortho = raw * 0.5
    ortho[0] *= np.sqrt(0.5)
    np.testing.assert_allclose(kelto.DctPlan("dct2", 8, scaling="ortho")(x), ortho, rtol=1e-15, atol=1e-15)


@pytest.mark.parametrize("dtype", ["f32", "float32", "f64", "float64"])
def test_all_ways_of_running_agree(dtype):
    n = 60
    plan = kelto.DctPlan("type2", n, dtype)
    np_dtype = np.float32 if "32" in dtype else np.float64
    x = data(n).astype(np_dtype)
    keep = x.copy()

    in_place = x.copy()
    plan.execute(in_place)
    fresh = plan.execute_into(x)
    fresh_none = plan.execute_into(x, None)
    called = plan(x)
    called_kw = plan(input=x, output=None)
    given = np.empty(n, np_dtype)
    returned = plan.execute_into(input=x, output=given)
    given_call = np.empty(n, np_dtype)
    returned_call = plan(x, given_call)
    one_shot = kelto.dct(x, "dct2", "f32" if np_dtype is np.float32 else "f64")

    assert returned is given and returned_call is given_call
    for r in (fresh, fresh_none, called, called_kw, given, given_call, one_shot):
        assert r.dtype == np_dtype and r.shape == (n,)
        np.testing.assert_array_equal(r, in_place)
    np.testing.assert_array_equal(x, keep)  # out-of-place never writes its input
    assert fresh is not x and fresh_none is not called
    assert fresh.flags.writeable and fresh.flags.c_contiguous


def test_plan_runs_many_times_and_after_errors():
    plan = kelto.DctPlan("dct2", 16)
    x = data(16)
    first = plan(x)
    with pytest.raises(ValueError):
        plan(np.zeros(15))
    with pytest.raises(RuntimeError):
        plan(np.zeros(32)[::2])
    for _ in range(3):
        np.testing.assert_array_equal(plan(x), first)


# ------------------------------------------------------- array checks


def strided(n, dtype=np.float64):
    return np.zeros(2 * n, dtype)[::2]


def readonly(n, dtype=np.float64):
    a = np.zeros(n, dtype)
    a.flags.writeable = False
    return a


def misaligned(n, dtype=np.float64):
    raw = np.zeros(n * np.dtype(dtype).itemsize + 1, np.uint8)
    a = raw[1:].view(dtype)
    assert not a.flags.aligned
    return a


def swapped(n, dtype=np.float64):
    return np.zeros(n, np.dtype(dtype).newbyteorder())


@pytest.mark.parametrize("plan_dtype,wrong", [("f64", np.float32), ("f32", np.float64)])
def test_execute_array_checks(plan_dtype, wrong):
    right = DTYPES[plan_dtype]
    name = np.dtype(right).name
    plan = kelto.DctPlan("dct2", 8, plan_dtype)
    expected_type = f"Expected a 1-D {name} numpy array"
    cases = [
        (np.zeros(8, wrong), ValueError, expected_type),
        (np.zeros((2, 4), right), ValueError, expected_type),
        (np.zeros((8, 1), right), ValueError, expected_type),
        (np.array(1.0, right), ValueError, expected_type),
        (swapped(8, right), ValueError, expected_type),
        (np.zeros(8, np.complex128), ValueError, expected_type),
        (np.zeros(8, np.int64), ValueError, expected_type),
        ([0.0] * 8, ValueError, expected_type),
        (None, ValueError, expected_type),
        (np.zeros(7, right), ValueError, "Plan was built for length 8, got array of length 7"),
        (np.zeros(0, right), ValueError, "Plan was built for length 8, got array of length 0"),
        (strided(8, right), RuntimeError, "Array must be C-contiguous"),
        (np.zeros(8, right)[::-1], RuntimeError, "Array must be C-contiguous"),
        (misaligned(8, right), RuntimeError, "Array must be C-contiguous"),
        (readonly(8, right), ValueError, "Array is read-only"),
    ]
    for array, error, message in cases:
        with pytest.raises(error, match=exactly(message)):
            plan.execute(array)


def test_execute_checks_come_in_order():
    plan = kelto.DctPlan("dct2", 8)
    # dtype before length, length before contiguity, contiguity before read-only.
    with pytest.raises(ValueError, match="Expected a 1-D float64"):
        plan.execute(np.zeros(16, np.float32)[::2])
    with pytest.raises(ValueError, match="Plan was built for length 8, got array of length 4"):
        plan.execute(strided(4))
    ro_strided = strided(8)
    ro_strided.flags.writeable = False
    with pytest.raises(RuntimeError, match="Array must be C-contiguous"):
        plan.execute(ro_strided)


def test_read_only_array_is_never_written():
    plan = kelto.DctPlan("dct2", 8)
    a = np.arange(8.0)
    a.flags.writeable = False
    with pytest.raises(ValueError, match="^Array is read-only$"):
        plan.execute(a)
    np.testing.assert_array_equal(a, np.arange(8.0))
    # A read-only view of writable memory is refused as well.
    base = np.arange(8.0)
    view = base.view()
    view.flags.writeable = False
    with pytest.raises(ValueError, match="^Array is read-only$"):
        plan.execute(view)
    np.testing.assert_array_equal(base, np.arange(8.0))
    # As an input of execute_into it is fine.
    np.testing.assert_array_equal(plan(a), plan(np.arange(8.0)))


@pytest.mark.parametrize("plan_dtype,wrong", [("f64", np.float32), ("f32", np.float64)])
def test_execute_into_input_checks(plan_dtype, wrong):
    right = DTYPES[plan_dtype]
    name = np.dtype(right).name
    plan = kelto.DctPlan("dct2", 8, plan_dtype)
    out = np.zeros(8, right)
    expected_type = f"Expected a 1-D {name} numpy array for input"
    cases = [
        (np.zeros(8, wrong), ValueError, expected_type),
        (np.zeros((2, 4), right), ValueError, expected_type),
        (swapped(8, right), ValueError, expected_type),
        ((0.0,) * 8, ValueError, expected_type),
        (np.zeros(9, right), ValueError, "Plan expects input length 8, got 9"),
        (strided(8, right), RuntimeError, "Input must be C-contiguous"),
        (misaligned(8, right), RuntimeError, "Input must be C-contiguous"),
    ]
    for array, error, message in cases:
        for call in (lambda: plan.execute_into(array), lambda: plan(array, out), lambda: plan(array)):
            with pytest.raises(error, match=exactly(message)):
                call()
    np.testing.assert_array_equal(out, 0.0)


@pytest.mark.parametrize("plan_dtype,wrong", [("f64", np.float32), ("f32", np.float64)])
def test_execute_into_output_checks(plan_dtype, wrong):
    right = DTYPES[plan_dtype]
    name = np.dtype(right).name
    plan = kelto.DctPlan("dct2", 8, plan_dtype)
    x = np.ones(8, right)
    expected_type = f"Expected a 1-D {name} numpy array for output"
    cases = [
        (np.zeros(8, wrong), ValueError, expected_type),
        (np.zeros((8, 1), right), ValueError, expected_type),
        (swapped(8, right), ValueError, expected_type),
        ([0.0] * 8, ValueError, expected_type),
        (np.zeros(7, right), ValueError, "Plan expects output length 8, got 7"),
        (strided(8, right), RuntimeError, "Output must be C-contiguous"),
        (misaligned(8, right), RuntimeError, "Output must be C-contiguous"),
        (readonly(8, right), ValueError, "Output array is read-only"),
    ]
    for array, error, message in cases:
        with pytest.raises(error, match=exactly(message)):
            plan.execute_into(x, array)
        with pytest.raises(error, match=exactly(message)):
            plan(x, output=array)


def test_input_is_checked_before_output():
    plan = kelto.DctPlan("dct2", 8)
    with pytest.raises(ValueError, match="for input"):
        plan.execute_into(np.zeros(8, np.float32), np.zeros(8, np.float32))
    with pytest.raises(ValueError, match="Plan expects input length 8, got 7"):
        plan.execute_into(np.zeros(7), np.zeros(7))


def test_method_argument_errors():
    plan = kelto.DctPlan("dct2", 8)
    x = np.zeros(8)
    for call in (
        lambda: plan.execute(),
        lambda: plan.execute(x, x),
        lambda: plan.execute(array=x),
        lambda: plan.execute_into(),
        lambda: plan.execute_into(x, x, x),
        lambda: plan.execute_into(x, out=x),
        lambda: plan.execute_into(x, input=x),
        lambda: plan(),
        lambda: plan(x, x, x),
        lambda: plan(x, out=x),
    ):
        with pytest.raises(TypeError):
            call()
    assert plan.execute(data=x) is None


# ----------------------------------------------------- overlapping memory


@pytest.mark.parametrize("dtype", ["f32", "f64"])
def test_execute_into_with_overlapping_memory(dtype):
    n = 64
    right = DTYPES[dtype]
    plan = kelto.DctPlan("dct2", n, dtype)
    x = data(n).astype(right)
    want = plan(x)

    same = x.copy()
    assert plan.execute_into(same, same) is same
    np.testing.assert_array_equal(same, want)

    # Partly overlapping views of one buffer, shifted both ways.
    for shift in (1, 5, n - 1, -1, -7):
        buf = np.zeros(n + abs(shift), right)
        src = buf[max(0, -shift):][:n]
        dst = buf[max(0, shift):][:n]
        src[:] = x
        plan.execute_into(src, dst)
        np.testing.assert_array_equal(dst, want, err_msg=f"shift {shift}")

    # An output that aliases the input through a different array object.
    buf = x.copy()
    plan.execute_into(buf, buf.view())
    np.testing.assert_array_equal(buf, want)


def test_adjacent_arrays_do_not_count_as_overlapping():
    plan = kelto.DctPlan("dct2", 8)
    buf = np.zeros(16)
    buf[:8] = data(8)
    plan.execute_into(buf[:8], buf[8:])
    np.testing.assert_array_equal(buf[8:], plan(data(8)))
    np.testing.assert_array_equal(buf[:8], data(8))


# -------------------------------------------------------- repr, properties


def test_repr_and_properties():
    plan = kelto.DctPlan("DCT2", 8, "float64", "Ortho")
    assert repr(plan) == "DctPlan(kind='DCT2', length=8, dtype='float64', scaling='Ortho')"
    assert (plan.kind, plan.length, plan.dtype, plan.scaling) == ("DCT2", 8, "float64", "Ortho")
    assert type(plan.length) is int
    for name in ("kind", "length", "dtype", "scaling"):
        with pytest.raises(AttributeError):
            setattr(plan, name, 1)
        assert getattr(kelto.DctPlan, name).__doc__
    assert [n for n in ("length", "kind", "dtype", "scaling")] == [
        n for n in vars(kelto.DctPlan) if n in ("length", "kind", "dtype", "scaling")
    ]


def test_type_and_signatures():
    import inspect

    assert kelto.DctPlan.__name__ == "DctPlan"
    assert str(inspect.signature(kelto.DctPlan)) == "(kind, length, dtype='f64', scaling='none')"
    assert str(inspect.signature(kelto.DctPlan.execute)) == "(self, /, data)"
    plan = kelto.DctPlan("dct2", 4)
    assert str(inspect.signature(plan.execute_into)) == "(input, output=None)"
    assert str(inspect.signature(kelto.dct)) == "(data, kind='type2', dtype='f64', scaling='none')"


# ------------------------------------------------------------- threads


def test_one_plan_from_eight_threads():
    n = 1000
    plan = kelto.DctPlan("type2", n)
    plan32 = kelto.DctPlan("type2", n, "f32", "ortho")
    inputs = [data(n, seed) for seed in range(8)]
    serial = [plan(x) for x in inputs]
    serial32 = [plan32(x.astype(np.float32)) for x in inputs]
    serial_dct = [kelto.dct(x, scaling="scale") for x in inputs]
    def same_as_serial(i):
        y = inputs[i].copy()
        plan.execute(y)
        out = np.empty(n)
        plan.execute_into(inputs[i], out)
        z = plan32(inputs[i].astype(np.float32))
        w = kelto.dct(inputs[i], scaling="scale")
        return (np.array_equal(y, serial[i]) and np.array_equal(out, serial[i])
                and np.array_equal(z, serial32[i]) and np.array_equal(w, serial_dct[i]))

    assert failures_in_threads(same_as_serial, rounds=20) == []


def test_only_dct_releases_the_interpreter_lock():
    n = 1 << 20
    x = data(n)

    class Prepared:
        # Hands over an existing array, so that no conversion releases the lock.
        def astype(self, name):
            return x

    plan = kelto.DctPlan("dct2", n)
    out = np.empty(n)
    assert runs_with_lock_released(lambda: kelto.dct(Prepared()))
    y = x.copy()
    assert not runs_with_lock_released(lambda: plan.execute(y))
    assert not runs_with_lock_released(lambda: plan.execute_into(x, out))
