"""Parsing of kind, scaling and dtype strings, and argument handling, through
DctPlan(...) and dct(...)."""

import re

import numpy as np
import pytest

import kelto

# kind string -> canonical kind, seen through a plan of the same key.
ACCEPTED_KINDS = [
    ("DCT2", "type2"), ("dct2", "type2"), ("Dct2", "type2"), ("type2", "type2"), ("TYPE2", "type2"),
    ("dct4", "type4"), ("TYPE4", "type4"), ("MDCT", "mdct"), ("iMdCt", "imdct"),
    ("dct+3", "dct3"), ("dct03", "dct3"), ("dct0000000008", "dct8"), ("DST1", "dst1"), ("dst+8", "dst8"),
]

UNKNOWN_KIND = "Unknown transform kind '{}'. Expected e.g. 'type2', 'dst4', 'mdct', 'imdct'."
CANNOT_PARSE = "Cannot parse type number from '{}'"
OUT_OF_RANGE = "Type {} out of range; supported types are 1\u20138"

REJECTED_KINDS = [
    ("fft", UNKNOWN_KIND.format("fft")),
    ("", UNKNOWN_KIND.format("")),
    ("dc", UNKNOWN_KIND.format("dc")),
    ("DC", UNKNOWN_KIND.format("DC")),
    ("mdct2", UNKNOWN_KIND.format("mdct2")),
    ("type3", UNKNOWN_KIND.format("type3")),
    (" dct2", UNKNOWN_KIND.format(" dct2")),
    ("\u00e9dct2", UNKNOWN_KIND.format("\u00e9dct2")),
    ("dct", CANNOT_PARSE.format("dct")),
    ("DST", CANNOT_PARSE.format("DST")),
    ("dct+", CANNOT_PARSE.format("dct+")),
    ("dct-", CANNOT_PARSE.format("dct-")),
    ("dct-3", CANNOT_PARSE.format("dct-3")),
    ("dct++3", CANNOT_PARSE.format("dct++3")),
    ("dctx", CANNOT_PARSE.format("dctx")),
    ("DCT2 ", CANNOT_PARSE.format("DCT2 ")),
    ("dct256", CANNOT_PARSE.format("dct256")),
    ("dct99999999999999999999", CANNOT_PARSE.format("dct99999999999999999999")),
    ("dct2\u00e9", CANNOT_PARSE.format("dct2\u00e9")),
    ("dct9", OUT_OF_RANGE.format(9)),
    ("dst0", OUT_OF_RANGE.format(0)),
    ("dct255", OUT_OF_RANGE.format(255)),
    ("DST000", OUT_OF_RANGE.format(0)),
]


def exactly(text):
    return "^" + re.escape(text) + "$"


@pytest.mark.parametrize("kind,key", ACCEPTED_KINDS)
def test_accepted_kinds_keep_the_text_as_typed(kind, key):
    # Parsing comes before planning: whether or not the kind's planner exists,
    # a valid kind never gives a parsing error.
    try:
        plan = kelto.DctPlan(kind, 8)
    except ValueError as e:
        assert "Unknown transform kind" not in str(e) and "type number" not in str(e)
        assert "out of range" not in str(e)
        return
    assert plan.kind == kind
    assert repr(plan) == f"DctPlan(kind='{kind}', length=8, dtype='f64', scaling='none')"


def test_dct2_spellings_plan_the_same_transform():
    x = np.arange(8.0) - 2.5
    results = [kelto.DctPlan(k, 8)(x) for k in ("DCT2", "dct2", "Dct2", "type2", "dct+2", "dct02")]
    for r in results[1:]:
        np.testing.assert_array_equal(r, results[0])


@pytest.mark.parametrize("kind,message", REJECTED_KINDS)
def test_rejected_kinds(kind, message):
    with pytest.raises(ValueError, match=exactly(message)):
        kelto.DctPlan(kind, 8)
    with pytest.raises(ValueError, match=exactly(message)):
        kelto.dct(np.zeros(8), kind=kind)


def test_kind_is_parsed_before_scaling_and_dtype():
    with pytest.raises(ValueError, match="Unknown transform kind"):
        kelto.DctPlan("fft", 8, "F64", "bad")
    with pytest.raises(ValueError, match="Unknown scaling"):
        kelto.DctPlan("dct2", 8, "F64", "bad")
    with pytest.raises(ValueError, match="Unknown transform kind"):
        kelto.dct(np.zeros(8), "fft", "F64", "bad")
    with pytest.raises(ValueError, match="Unknown scaling"):
        kelto.dct(np.zeros(8), "dct2", "F64", "bad")


@pytest.mark.parametrize("scaling", ["none", "NONE", "scale", "Scale", "ortho", "ORTHO"])
def test_scaling_is_case_insensitive_and_kept_as_typed(scaling):
    plan = kelto.DctPlan("dct2", 8, "f64", scaling)
    assert plan.scaling == scaling
    assert repr(plan).endswith(f"scaling='{scaling}')")


@pytest.mark.parametrize("scaling,lowered", [("Orthox", "orthox"), ("", ""), ("ORTHO ", "ortho "), ("Sc\u00c9", "sc\u00c9")])
def test_unknown_scaling_names_the_lowered_text(scaling, lowered):
    message = f"Unknown scaling '{lowered}'. Use 'none', 'scale', or 'ortho'."
    with pytest.raises(ValueError, match=exactly(message)):
        kelto.DctPlan("dct2", 8, "f64", scaling)
    with pytest.raises(ValueError, match=exactly(message)):
        kelto.dct(np.zeros(8), scaling=scaling)


def test_scaling_is_checked_for_mdct_too():
    with pytest.raises(ValueError, match=exactly("Unknown scaling 'bad'. Use 'none', 'scale', or 'ortho'.")):
        kelto.DctPlan("mdct", 8, "f64", "bad")
    with pytest.raises(ValueError, match="Unknown scaling 'bad'"):
        kelto.dct(np.zeros(16), kind="mdct", scaling="BAD")


@pytest.mark.parametrize("dtype", ["F64", "F32", "float", "double", "f16", "Float64", ""])
def test_unknown_dtype_texts_differ_between_plan_and_dct(dtype):
    with pytest.raises(ValueError, match=exactly(f"Unknown dtype '{dtype}'. Use 'f32' or 'f64'.")):
        kelto.DctPlan("dct2", 8, dtype)
    with pytest.raises(ValueError, match=exactly(f"Unknown dtype '{dtype}'")):
        kelto.dct(np.zeros(8), dtype=dtype)


@pytest.mark.parametrize("dtype", ["f32", "float32", "f64", "float64"])
def test_dtype_kept_as_passed(dtype):
    plan = kelto.DctPlan("dct2", 8, dtype)
    assert plan.dtype == dtype
    assert repr(plan) == f"DctPlan(kind='dct2', length=8, dtype='{dtype}', scaling='none')"


def test_keywords_and_defaults():
    plan = kelto.DctPlan(scaling="scale", dtype="f32", length=16, kind="type2")
    assert (plan.kind, plan.length, plan.dtype, plan.scaling) == ("type2", 16, "f32", "scale")
    plan = kelto.DctPlan("dct2", 4)
    assert (plan.dtype, plan.scaling) == ("f64", "none")


@pytest.mark.parametrize(
    "call",
    [
        lambda: kelto.DctPlan(),
        lambda: kelto.DctPlan("dct2"),
        lambda: kelto.DctPlan(length=8),
        lambda: kelto.DctPlan("dct2", 8, "f64", "none", 1),
        lambda: kelto.DctPlan("dct2", 8, kind="dct2"),
        lambda: kelto.DctPlan("dct2", 8, size=8),
        lambda: kelto.DctPlan(2, 8),
        lambda: kelto.DctPlan(b"dct2", 8),
        lambda: kelto.DctPlan("dct2", 8.0),
        lambda: kelto.DctPlan("dct2", "8"),
        lambda: kelto.DctPlan("dct2", None),
        lambda: kelto.DctPlan("dct2", 8, np.float64),
        lambda: kelto.DctPlan("dct2", 8, "f64", None),
        lambda: kelto.dct(),
        lambda: kelto.dct(np.zeros(4), 2),
        lambda: kelto.dct(np.zeros(4), "dct2", None),
        lambda: kelto.dct(np.zeros(4), scaling=1),
        lambda: kelto.dct(np.zeros(4), "dct2", "f64", "none", 0),
        lambda: kelto.dct(np.zeros(4), data=np.zeros(4)),
        lambda: kelto.dct(np.zeros(4), norm="ortho"),
    ],
)
def test_argument_errors_are_type_errors(call):
    with pytest.raises(TypeError):
        call()


def test_type_errors_name_the_function_and_argument():
    with pytest.raises(TypeError, match=r"DctPlan\(\) argument 'kind' must be str, not int"):
        kelto.DctPlan(2, 8)
    with pytest.raises(TypeError, match=r"DctPlan\(\) argument 'length' must be int, not float"):
        kelto.DctPlan("dct2", 8.0)
    with pytest.raises(TypeError, match=r"DctPlan\(\) missing required argument 'length'"):
        kelto.DctPlan("dct2")
    with pytest.raises(TypeError, match=r"dct\(\) argument 'scaling' must be str, not int"):
        kelto.dct(np.zeros(4), scaling=1)
    with pytest.raises(TypeError, match=r"dct\(\) got an unexpected keyword argument 'norm'"):
        kelto.dct(np.zeros(4), norm="ortho")


def test_argument_types_are_checked_before_parsing():
    # A bad kind string does not hide a missing or mistyped later argument.
    with pytest.raises(TypeError):
        kelto.DctPlan("fft", "8")
    with pytest.raises(TypeError):
        kelto.DctPlan("fft", 8, 64)


@pytest.mark.parametrize("length", [-1, -(2**63), -(2**64), 2**64, 2**64 + 1, 2**100])
def test_lengths_outside_64_bits_raise_overflow_error(length):
    with pytest.raises(OverflowError):
        kelto.DctPlan("dct2", length)


def test_length_accepts_integer_like_objects():
    assert kelto.DctPlan("dct2", np.int64(8)).length == 8
    assert kelto.DctPlan("dct2", np.uint64(8)).length == 8


def test_zero_length_is_the_library_error():
    with pytest.raises(ValueError, match=exactly("Zero sized DCT is not allowed")):
        kelto.DctPlan("dct2", 0)
