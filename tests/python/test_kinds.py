"""Values of every kind through DctPlan against the direct definitions, and the
MDCT/IMDCT plan shapes. Kinds whose planner is not built yet are expected to
fail until it lands."""

import re

import numpy as np
import pytest

import kelto
import reference
from support import DTYPES, assert_close, data, expected

LENGTHS = [1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 15, 16, 17, 18, 20, 24, 25, 27, 31, 32, 36, 49, 64, 81,
           97, 100, 128, 243, 255, 256, 360]


def exactly(text):
    return "^" + re.escape(text) + "$"


@pytest.mark.parametrize("dtype", ["f32", "f64"])
@pytest.mark.parametrize("kind", reference.KINDS)
def test_kind_values(kind, dtype):
    for n in LENGTHS:
        if n < reference.MINIMUM_LENGTH[kind]:
            continue
        x = data(n).astype(DTYPES[dtype])
        plan = kelto.DctPlan(kind, n, dtype)
        y = x.copy()
        plan.execute(y)
        assert_close(y, expected(kind, n), dtype)
        np.testing.assert_array_equal(plan(x), y)


@pytest.mark.parametrize("scaling", ["scale", "ortho"])
@pytest.mark.parametrize("kind", reference.KINDS)
def test_kind_normalised(kind, scaling):
    for n in (2, 5, 16, 33):
        for dtype in ("f32", "f64"):
            plan = kelto.DctPlan(kind, n, dtype, scaling)
            out = plan(data(n).astype(DTYPES[dtype]))
            assert_close(out, expected(kind, n, scaling=scaling), dtype)


@pytest.mark.parametrize("kind", ["dct1"])
def test_dct1_minimum_length(kind):
    message = "DCT-I requires at least 2 points"
    for scaling in ("none", "ortho"):
        with pytest.raises(ValueError, match=exactly(message)):
            kelto.DctPlan(kind, 1, "f64", scaling)
        with pytest.raises(ValueError, match=exactly(message)):
            kelto.dct(np.ones(1), kind=kind, scaling=scaling)


@pytest.mark.parametrize("kind", [k for k in reference.KINDS + ("mdct", "imdct")])
def test_zero_length_of_every_kind(kind):
    with pytest.raises(ValueError):
        kelto.DctPlan(kind, 0)


@pytest.mark.parametrize("dtype", ["f32", "f64"])
@pytest.mark.parametrize("kind,takes,gives", [("mdct", 2, 1), ("imdct", 1, 2)])
def test_lapped_plan(kind, takes, gives, dtype):
    # The MDCT takes 2N values to N coefficients, the IMDCT N to 2N.
    right = DTYPES[dtype]
    for n in (4, 8, 12, 16, 30, 64, 100):
        plan = kelto.DctPlan(kind, n, dtype)
        x = data(takes * n).astype(right)
        out = plan(x)
        assert out.shape == (gives * n,) and out.dtype == right
        assert_close(out, expected(kind, takes * n), dtype)
        given = np.empty(gives * n, right)
        assert plan.execute_into(x, given) is given
        np.testing.assert_array_equal(given, out)


@pytest.mark.parametrize("kind", ["mdct"])
def test_mdct_lengths_and_in_place_refusal(kind):
    plan = kelto.DctPlan("MDCT", 8)
    in_place = ("'MDCT' cannot be executed in-place (input and output sizes differ)." + " " * 18
                + "Use execute_into(input, output) instead.")
    with pytest.raises(ValueError, match=exactly(in_place)):
        plan.execute(np.zeros(16))
    with pytest.raises(ValueError, match=exactly(in_place)):
        plan.execute("not even an array")
    with pytest.raises(ValueError, match=exactly("Plan expects input length 16, got 8")):
        plan(np.zeros(8))
    with pytest.raises(ValueError, match=exactly("Plan expects output length 8, got 16")):
        plan(np.zeros(16), np.zeros(16))
    # Overlapping input and output still give the right values.
    buf = data(16)
    want = plan(buf)
    plan.execute_into(buf, buf[4:12])
    np.testing.assert_array_equal(buf[4:12], want)
    with pytest.raises(ValueError, match=exactly("Transform function must have even length, but received 3")):
        kelto.DctPlan(kind, 3)


@pytest.mark.parametrize("kind", ["imdct"])
def test_imdct_lengths_and_in_place_refusal(kind):
    plan = kelto.DctPlan("iMDCT", 8, "f32")
    in_place = ("'iMDCT' cannot be executed in-place (input and output sizes differ)." + " " * 18
                + "Use execute_into(input, output) instead.")
    with pytest.raises(ValueError, match=exactly(in_place)):
        plan.execute(np.zeros(8, np.float32))
    with pytest.raises(ValueError, match=exactly("Plan expects input length 8, got 16")):
        plan(np.zeros(16, np.float32))
    with pytest.raises(ValueError, match=exactly("Plan expects output length 16, got 8")):
        plan(np.zeros(8, np.float32), np.zeros(8, np.float32))
    out = np.zeros(16, np.float32)
    assert plan(np.ones(8, np.float32), out) is out
