"""The one-shot function dct."""

import re

import numpy as np
import pytest

import kelto
from support import assert_close, data, expected


def exactly(text):
    return "^" + re.escape(text) + "$"


def test_dct2_of_float64_returns_a_new_array_and_keeps_the_input():
    x = data(8)
    keep = x.copy()
    y = kelto.dct(x)
    assert y is not x and y.dtype == np.float64 and y.shape == (8,)
    assert y.flags.owndata or y.base is not x
    assert_close(y, expected("type2", 8), "f64")
    np.testing.assert_array_equal(x, keep)


@pytest.mark.parametrize("dtype", ["f32", "float32"])
def test_f32_converts_and_computes_in_single_precision(dtype):
    x = data(100)
    y = kelto.dct(x, dtype=dtype)
    assert y.dtype == np.float32
    assert_close(y, expected("type2", 100), "f32")
    np.testing.assert_array_equal(y, kelto.DctPlan("dct2", 100, "f32")(x.astype(np.float32)))


@pytest.mark.parametrize(
    "source",
    [
        lambda x: x.astype(np.float32),
        lambda x: x.astype(np.float16),
        lambda x: (x * 1000).astype(np.int32),
        lambda x: x.astype(np.dtype(">f8")),
        lambda x: np.repeat(x, 2)[::2],
        lambda x: np.asfortranarray(x),
    ],
)
def test_any_array_type_is_converted(source):
    x = source(data(24))
    want = kelto.DctPlan("dct2", 24)(np.ascontiguousarray(x, dtype=np.float64))
    np.testing.assert_array_equal(kelto.dct(x), want)


def test_scaling_on_dct2():
    x = data(30)
    assert_close(kelto.dct(x, scaling="scale"), expected("type2", 30, scaling="scale"), "f64")
    assert_close(kelto.dct(x, "dct2", "f64", "Ortho"), expected("type2", 30, scaling="ortho"), "f64")


def test_data_without_astype_raises_its_attribute_error():
    with pytest.raises(AttributeError, match="astype"):
        kelto.dct([1.0, 2.0, 3.0])
    with pytest.raises(AttributeError):
        kelto.dct(None)


def test_exceptions_from_astype_pass_through():
    class Broken:
        def astype(self, name):
            raise KeyError(name)

    with pytest.raises(KeyError, match="float64"):
        kelto.dct(Broken())
    with pytest.raises(KeyError, match="float32"):
        kelto.dct(Broken(), dtype="f32")


class AstypeGives:
    """An input whose conversion hands back a chosen object, whatever is asked."""

    def __init__(self, result):
        self.result = result

    def astype(self, name):
        return self.result


def test_conversion_result_must_be_a_1d_array_of_the_dtype():
    cases = [
        (np.zeros((2, 4)), "f64"),
        (np.zeros(()), "f64"),
        (np.zeros(4, np.float32), "f64"),
        (np.zeros(4, np.float64), "f32"),
        (np.zeros(4, np.dtype(">f8")), "f64"),
        ([1.0, 2.0], "f64"),
    ]
    for result, dtype in cases:
        name = "float32" if dtype == "f32" else "float64"
        with pytest.raises(ValueError, match=exactly(f"Could not interpret data as 1-D {name} array")):
            kelto.dct(AstypeGives(result), dtype=dtype)
    with pytest.raises(ValueError, match=exactly("Could not interpret data as 1-D float64 array")):
        kelto.dct(np.zeros((2, 4)))


def test_non_contiguous_conversion_result_is_a_type_error():
    raw = np.zeros(8 * 8 + 1, np.uint8)
    for result in (np.zeros(16)[::2], raw[1:].view(np.float64)):
        with pytest.raises(TypeError, match=exactly("The given array is not contiguous or is misaligned.")):
            kelto.dct(AstypeGives(result))


def test_the_converted_array_is_never_written():
    class Shared:
        def __init__(self):
            self.array = data(16)

        def astype(self, name):
            return self.array  # no copy

    s = Shared()
    keep = s.array.copy()
    y = kelto.dct(s)
    np.testing.assert_array_equal(s.array, keep)
    assert_close(y, expected("type2", 16), "f64")


def test_empty_data_is_the_library_zero_length_error():
    with pytest.raises(ValueError, match=exactly("Zero sized DCT is not allowed")):
        kelto.dct(np.zeros(0), kind="dct2")
    with pytest.raises(ValueError, match=exactly("Zero sized DCT is not allowed")):
        kelto.dct(np.zeros(0), kind="dct2", dtype="f32")


def test_mdct_length_rules():
    with pytest.raises(ValueError, match=exactly("MDCT input length must be even")):
        kelto.dct(np.zeros(7), kind="mdct")
    with pytest.raises(ValueError, match=exactly("MDCT input length must be even")):
        kelto.dct(np.zeros(1), kind="MDCT", dtype="f32")


@pytest.mark.parametrize("kind", ["mdct"])
def test_mdct_one_shot(kind):
    x = data(16)
    y = kelto.dct(x, kind=kind, scaling="ortho")  # scaling is ignored
    assert y.shape == (8,)
    assert_close(y, expected("mdct", 16), "f64")
    with pytest.raises(ValueError, match=exactly("Transform function must have even length, but received 3")):
        kelto.dct(np.zeros(6), kind=kind)


@pytest.mark.parametrize("kind", ["imdct"])
def test_imdct_one_shot(kind):
    x = data(8)
    y = kelto.dct(x, kind=kind, dtype="f32", scaling="scale")  # scaling is ignored
    assert y.shape == (16,) and y.dtype == np.float32
    assert_close(y, expected("imdct", 8), "f32")
