"""One pipe at a time: the texts, bits and record of the shared case table,
Python's argument types and its exception classes."""

import decimal

import numpy as np
import pytest

import pipe_head_loss as phl
from conftest import CASES, REFERENCE, bits

RESULTS = [c for c in CASES if c.error is None]
FAILURES = [c for c in CASES if c.error is not None]

# The record's order, in which a failing step keeps its own field and all
# after it.
STORE_ORDER = ["FlowRate", "Diameter", "PipeLength", "PiValue", "CrossSection", "Velocity",
               "SpecificResistance", "Correction", "ResistanceFactor", "HeadLoss"]

CLASSES = {
    "EConvertError": (phl.ConvertError, ValueError),
    "EInvalidOp": (phl.InvalidOperation, ArithmeticError),
    "EZeroDivide": (phl.ZeroDivide, ZeroDivisionError),
    "EOverflow": (phl.Overflow, OverflowError),
}


def same_bits(state, expected):
    assert {n: bits(state[n]) for n in expected} == {n: bits(v) for n, v in expected.items()}


@pytest.mark.parametrize("case", RESULTS, ids=repr)
def test_result(case):
    result = phl.head_loss(case.flow, case.diameter, case.length)
    assert result.text == case.shown
    assert bits(result.value) == bits(result.state["HeadLoss"])
    assert list(result.state) == STORE_ORDER[:3] + ["ResistanceFactor", "SpecificResistance",
                                                    "Correction", "Velocity", "CrossSection",
                                                    "PiValue", "HeadLoss"]
    same_bits(result.state, case.quantities)


@pytest.mark.parametrize("case", FAILURES, ids=repr)
def test_failure_keeps_the_steps_before(case):
    calculator = phl.Calculator()
    reference = calculator.head_loss(REFERENCE.flow, REFERENCE.diameter, REFERENCE.length)
    ours, builtin = CLASSES[case.error]
    with pytest.raises(ours) as raised:
        calculator.head_loss(case.flow, case.diameter, case.length)
    error = raised.value
    assert isinstance(error, phl.HeadLossError) and isinstance(error, builtin)
    assert str(error) == case.shown
    kept = STORE_ORDER[STORE_ORDER.index(case.failing):]
    same_bits(error.state, {**case.quantities,
                            **{name: reference.state[name] for name in kept}})
    assert error.state == calculator.state
    # Nothing of the failure lingers: the next run is a fresh one's.
    assert calculator.head_loss("100", "100", "1000") == reference


def test_record_starts_at_zero():
    assert phl.Calculator().state == dict.fromkeys(phl.QUANTITIES, 0.0)


@pytest.mark.parametrize("flow, diameter, length", [
    (100, 100.0, 1000),
    ("100", decimal.Decimal("100"), 1000.0),
    (np.int32(100), np.float64(100), decimal.Decimal("1E+3")),
])
def test_numbers_are_their_texts(flow, diameter, length):
    assert phl.head_loss(flow, diameter, length).text == REFERENCE.shown


@pytest.mark.parametrize("value, error, message", [
    (float("inf"), phl.ConvertError, "'inf' is not a valid floating point value."),
    (float("nan"), phl.ConvertError, "'nan' is not a valid floating point value."),
    (decimal.Decimal("NaN"), phl.ConvertError, "'NaN' is not a valid floating point value."),
    (10**400, phl.Overflow, "Floating point overflow."),
    ("\udcb8", UnicodeEncodeError, "surrogates not allowed"),
])
def test_what_no_number_gives(value, error, message):
    with pytest.raises(error) as raised:
        phl.head_loss(value, 100, 1000)
    assert message in str(raised.value)


@pytest.mark.parametrize("value", [None, True, b"100", [100], 1j])
def test_other_types_are_type_errors(value):
    with pytest.raises(TypeError):
        phl.head_loss(value, 100, 1000)


FRACTIONS = [c for c in RESULTS if "." in c.flow + c.diameter + c.length + c.shown]


@pytest.mark.parametrize("case", FRACTIONS, ids=repr)
def test_comma_mark(case):
    comma = [text.replace(".", ",") for text in (case.flow, case.diameter, case.length)]
    result = phl.head_loss(*comma, decimal_mark=",")
    assert result.text == case.shown.replace(".", ",")
    same_bits(result.state, case.quantities)
    calculator = phl.Calculator(",")
    calculator.decimal_mark = "."
    assert calculator.head_loss(case.flow, case.diameter, case.length).text == case.shown


def test_a_float_is_written_with_a_full_stop():
    with pytest.raises(phl.ConvertError, match="'12.5' is not"):
        phl.head_loss(12.5, 80, 350, decimal_mark=",")


@pytest.mark.parametrize("mark, error", [("", ValueError), ("..", ValueError),
                                         ("€", ValueError), (44, TypeError)])
def test_a_mark_is_one_character(mark, error):
    with pytest.raises(error):
        phl.Calculator(mark)
