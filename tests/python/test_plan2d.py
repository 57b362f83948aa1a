"""DctPlan2D: construction errors, the transposed result, array checks and
concurrent use."""

import re

import numpy as np
import pytest

import kelto
import reference
from support import DTYPES, assert_close, data, failures_in_threads, runs_with_lock_released


def exactly(text):
    return "^" + re.escape(text) + "$"


def reference_2d(values, width, height, kind_w="type2", kind_h="type2"):
    """Rows of `width` transformed, then the columns of `height`, left as
    width rows of height values."""
    rows = [reference.transform(kind_w, values[r * width:(r + 1) * width]) for r in range(height)]
    cols = [reference.transform(kind_h, [rows[r][c] for r in range(height)]) for c in range(width)]
    return np.array([v for col in cols for v in col])


def test_constructor_argument_errors():
    plan = kelto.DctPlan("dct2", 4)
    with pytest.raises(TypeError, match=r"argument 'width_plan' must be DctPlan, not int"):
        kelto.DctPlan2D(1, plan)
    with pytest.raises(TypeError, match=r"argument 'width_plan'"):
        kelto.DctPlan2D(1, 2)  # the width plan is checked first
    with pytest.raises(TypeError, match=r"argument 'height_plan' must be DctPlan, not str"):
        kelto.DctPlan2D(plan, "dct2")
    with pytest.raises(TypeError, match=r"missing required argument 'height_plan'"):
        kelto.DctPlan2D(plan)
    for call in (lambda: kelto.DctPlan2D(), lambda: kelto.DctPlan2D(plan, plan, plan),
                 lambda: kelto.DctPlan2D(plan, height=plan), lambda: kelto.DctPlan2D(plan, width_plan=plan)):
        with pytest.raises(TypeError):
            call()


def test_plans_of_different_precision_do_not_combine():
    message = "width_plan and height_plan must have the same dtype"
    with pytest.raises(ValueError, match=exactly(message)):
        kelto.DctPlan2D(kelto.DctPlan("dct2", 4, "f32"), kelto.DctPlan("dct2", 3, "f64"))
    with pytest.raises(ValueError, match=exactly(message)):
        kelto.DctPlan2D(height_plan=kelto.DctPlan("dct2", 4, "float32"), width_plan=kelto.DctPlan("dct2", 3))


def test_f64_and_float64_combine_and_report_the_width_text():
    plan = kelto.DctPlan2D(kelto.DctPlan("dct2", 4, "f64"), kelto.DctPlan("dct2", 3, "float64"))
    assert repr(plan) == "DctPlan2D(width=4, height=3, dtype='f64')"
    assert (plan.width, plan.height, plan.dtype) == (4, 3, "f64")
    plan = kelto.DctPlan2D(height_plan=kelto.DctPlan("dct2", 4, "f32"),
                           width_plan=kelto.DctPlan("dct2", 3, "float32"))
    assert repr(plan) == "DctPlan2D(width=3, height=4, dtype='float32')"
    for name in ("width", "height", "dtype"):
        with pytest.raises(AttributeError):
            setattr(plan, name, 1)


@pytest.mark.parametrize("dtype", ["f32", "f64"])
@pytest.mark.parametrize("width,height", [(4, 3), (3, 2), (1, 1), (1, 5), (6, 1), (16, 9), (12, 25)])
def test_values_are_left_transposed(width, height, dtype):
    # The plans may be dropped: the 2-D plan keeps its own executors.
    plan = kelto.DctPlan2D(kelto.DctPlan("dct2", width, dtype), kelto.DctPlan("dct2", height, dtype))
    x = data(width * height).astype(DTYPES[dtype])
    assert plan.execute(x) is None
    assert_close(x, reference_2d(data(width * height).tolist(), width, height), dtype)


def test_swapped_plan_restores_the_layout():
    w, h = 8, 5
    to_cols = kelto.DctPlan2D(kelto.DctPlan("dct2", w, scaling="ortho"), kelto.DctPlan("dct2", h, scaling="ortho"))
    back = kelto.DctPlan2D(kelto.DctPlan("dct2", h, scaling="ortho"), kelto.DctPlan("dct2", w, scaling="ortho"))
    x = data(w * h)
    y = x.copy()
    to_cols.execute(y)
    back.execute(y)
    # Each axis transformed twice, and the layout is height rows of width values again.
    grid = x.reshape(h, w)
    want = np.empty_like(grid)
    p_w = kelto.DctPlan("dct2", w, scaling="ortho")
    p_h = kelto.DctPlan("dct2", h, scaling="ortho")
    rows = np.array([p_w(p_w(r)) for r in grid])
    for c in range(w):
        want[:, c] = p_h(p_h(np.ascontiguousarray(rows[:, c])))
    np.testing.assert_allclose(y.reshape(h, w), want, rtol=0, atol=1e-12)


@pytest.mark.parametrize("plan_dtype,wrong", [("f64", np.float32), ("f32", np.float64)])
def test_array_checks(plan_dtype, wrong):
    right = DTYPES[plan_dtype]
    name = np.dtype(right).name
    plan = kelto.DctPlan2D(kelto.DctPlan("dct2", 4, plan_dtype), kelto.DctPlan("dct2", 3, plan_dtype))
    ro = np.zeros(12, right)
    ro.flags.writeable = False
    cases = [
        (np.zeros(12, wrong), ValueError, f"Expected a 1-D {name} numpy array"),
        (np.zeros((3, 4), right), ValueError, f"Expected a 1-D {name} numpy array"),
        (np.zeros(12, np.dtype(right).newbyteorder()), ValueError, f"Expected a 1-D {name} numpy array"),
        ([0.0] * 12, ValueError, f"Expected a 1-D {name} numpy array"),
        (np.zeros(11, right), ValueError, "Expected 12 elements (4\u00d73), got 11"),
        (np.zeros(24, right), ValueError, "Expected 12 elements (4\u00d73), got 24"),
        (np.zeros(24, right)[::2], RuntimeError, "Array must be C-contiguous"),
        (ro, ValueError, "Array is read-only"),
    ]
    for array, error, message in cases:
        with pytest.raises(error, match=exactly(message)):
            plan.execute(array)
    np.testing.assert_array_equal(ro, 0.0)
    with pytest.raises(TypeError):
        plan.execute()
    assert plan.execute(data=np.zeros(12, right)) is None


def test_one_2d_plan_from_eight_threads():
    w, h = 64, 48
    plan = kelto.DctPlan2D(kelto.DctPlan("dct2", w), kelto.DctPlan("dct2", h))
    inputs = [data(w * h, seed) for seed in range(8)]
    serial = []
    for x in inputs:
        y = x.copy()
        plan.execute(y)
        serial.append(y)
    def same_as_serial(i):
        y = inputs[i].copy()
        plan.execute(y)
        return np.array_equal(y, serial[i])

    assert failures_in_threads(same_as_serial, rounds=30) == []


@pytest.mark.parametrize("kind", ["mdct", "imdct"])
def test_lapped_plans_are_refused_at_construction(kind):
    # Their input and output lengths differ, so they cannot be one pass.
    lapped, dct2 = kelto.DctPlan(kind, 4), kelto.DctPlan("dct2", 8)
    with pytest.raises(ValueError, match=f"'{kind}' plan as width_plan"):
        kelto.DctPlan2D(lapped, dct2)
    with pytest.raises(ValueError, match=f"'{kind}' plan as height_plan"):
        kelto.DctPlan2D(dct2, lapped)


def test_execute_releases_the_interpreter_lock():
    plan = kelto.DctPlan2D(kelto.DctPlan("dct2", 1024), kelto.DctPlan("dct2", 1024))
    x = data(1024 * 1024)
    assert runs_with_lock_released(lambda: plan.execute(x))


def test_signatures_and_property_order():
    import inspect

    assert kelto.DctPlan2D.__name__ == "DctPlan2D"
    assert str(inspect.signature(kelto.DctPlan2D)) == "(width_plan, height_plan)"
    assert str(inspect.signature(kelto.DctPlan2D.execute)) == "(self, /, data)"
    assert [n for n in vars(kelto.DctPlan2D) if n in ("width", "height", "dtype")] == ["width", "height", "dtype"]
