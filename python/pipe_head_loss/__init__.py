"""The frictional head loss of water in a cast-iron pipe, to the last bit.

h = k · A · L · Q², with Q the flow in m³/s (typed in m³/h), L the length
in m, A the pipe's specific resistance interpolated by its inner diameter
(mm), and k a correction for low velocities. Every step runs in 80-bit
extended precision and is rounded once to a double, exactly as the program
Pipe Head Loss computes it: the same texts and the same bits on every
machine, whatever floating-point mode the calling program has set.

One pipe::

    >>> import pipe_head_loss as phl
    >>> phl.head_loss("100", "100", "1000").text
    '281.867283950617'

Many pipes, as numpy arrays (NaN where a row failed)::

    >>> phl.head_losses([100, 36], [100, 100], [1000, 1000]).values
    array([281.86728395,  36.53      ])

A Calculator keeps the record of its calculations, as the program's window
does; each Calculator has its own, so several can work side by side, on one
thread or several.
"""

from __future__ import annotations

import decimal
import numbers
from dataclasses import dataclass
from typing import Any, Dict, List, Optional, Sequence

import numpy as np

from . import _core

__version__: str = _core.__version__

__all__ = [
    "Calculator",
    "ConvertError",
    "HeadLossError",
    "InvalidOperation",
    "Overflow",
    "QUANTITIES",
    "Result",
    "Results",
    "ZeroDivide",
    "head_loss",
    "head_losses",
]

#: The names of the record's ten quantities, in the record's order.
QUANTITIES: tuple = _core.QUANTITIES

State = Dict[str, float]


class HeadLossError(Exception):
    """A calculation that failed. ``str(error)`` is the message exactly as
    the program's error box shows it; ``state`` is the record as the failed
    run left it: this run's quantities up to the failing step, the earlier
    ones from it on."""

    #: The index of the failed row, for head_losses(errors="raise").
    row: Optional[int] = None

    def __init__(self, message: str, state: State) -> None:
        super().__init__(message)
        self.state: State = state


class ConvertError(HeadLossError, ValueError):
    """A text that is not a number, or one beyond the extended range."""


class InvalidOperation(HeadLossError, ArithmeticError):
    """An invalid operation, such as a zero flow through a zero diameter."""


class ZeroDivide(HeadLossError, ZeroDivisionError):
    """A division by zero, such as a flow through a zero diameter."""


class Overflow(HeadLossError, OverflowError):
    """A quantity too large for a double."""


_ERRORS = {
    "EConvertError": ConvertError,
    "EInvalidOp": InvalidOperation,
    "EZeroDivide": ZeroDivide,
    "EOverflow": Overflow,
}


def _state(values: Sequence[float]) -> State:
    return dict(zip(QUANTITIES, values))


def _error(failure: tuple, state: Sequence[float]) -> HeadLossError:
    name, message = failure
    return _ERRORS.get(name, HeadLossError)(message, _state(state))


def _text(value: Any) -> str:
    """An argument as the window would have it typed."""
    if isinstance(value, str):
        value.encode("utf-8")  # a text of characters, no lone surrogates
        return value
    if isinstance(value, bool):
        raise TypeError("a flow, diameter or length cannot be a bool")
    if isinstance(value, numbers.Integral):
        return str(int(value))
    if isinstance(value, float):
        return float.__repr__(value)
    if isinstance(value, np.floating):
        return float.__repr__(float(value))
    if isinstance(value, decimal.Decimal):
        return str(value)
    raise TypeError(
        "a flow, diameter or length must be a str, int, float or decimal.Decimal, "
        f"not {type(value).__name__}"
    )


def _mark(decimal_mark: str) -> str:
    if not isinstance(decimal_mark, str):
        raise TypeError(f"the decimal mark must be a str, not {type(decimal_mark).__name__}")
    if len(decimal_mark.encode()) != 1:
        raise ValueError(f"the decimal mark must be one ASCII character, not {decimal_mark!r}")
    return decimal_mark


def _column(values: Any):
    """A column of rows: numbers stay a numpy array, anything else a
    sequence of values, each of which the extension module takes as _text
    gives it."""
    if isinstance(values, (str, bytes)):
        raise TypeError("a column must be a sequence of values, not a single text")
    if hasattr(values, "__array__"):
        array = np.asarray(values)
        if array.ndim != 1:
            raise ValueError(f"a column must be one-dimensional, not of shape {array.shape}")
        if array.dtype.kind == "f":
            return np.ascontiguousarray(array, dtype=np.float64)
        if array.dtype.kind in "iu" and array.dtype != np.uint64:
            return np.ascontiguousarray(array, dtype=np.int64)
        if array.dtype.kind == "b":
            raise TypeError("a flow, diameter or length cannot be a bool")
        return array.tolist()
    return values if isinstance(values, (list, tuple)) else list(values)


@dataclass(frozen=True)
class Result:
    """One calculation: ``text`` exactly as the window shows it, ``value``
    the head loss in m (the record's double), ``state`` the record's ten
    quantities by name."""

    text: str
    value: float
    state: State


@dataclass(frozen=True)
class Results:
    """Many calculations: ``values`` the head losses in m (NaN for a failed
    row), ``texts`` as the window shows them (None for a failed row),
    ``errors`` the error box's message for a failed row (None otherwise),
    and with ``state=True`` the record after each row, its ten quantities by
    name as float64 arrays (``pandas.DataFrame(results.state)``)."""

    values: np.ndarray
    texts: List[Optional[str]]
    errors: List[Optional[str]]
    state: Optional[Dict[str, np.ndarray]] = None


class Calculator:
    """A calculator with its own record, as the program's window keeps it:
    all zero at first, each calculation's quantities after it succeeded, and
    after a failure the quantities of its steps before the failing one.

    Texts are read (and results written) with ``decimal_mark`` as the only
    decimal separator. A calculator may be shared between threads; its
    calculations then take turns."""

    def __init__(self, decimal_mark: str = ".") -> None:
        self._calculator = _core.Calculator(_mark(decimal_mark))

    @property
    def decimal_mark(self) -> str:
        return self._calculator.decimal_mark

    @decimal_mark.setter
    def decimal_mark(self, mark: str) -> None:
        self._calculator.decimal_mark = _mark(mark)

    @property
    def state(self) -> State:
        """The record as it stands: the ten quantities by name."""
        return _state(self._calculator.state)

    def head_loss(self, flow: Any, diameter: Any, length: Any) -> Result:
        """The head loss in m of a pipe: the flow in m³/h, the inner diameter
        in mm, the length in m. Each is a str as typed into the window, an int
        (its str), a float (its repr, the shortest text that gives it back) or
        a decimal.Decimal (its str). Raises ConvertError, InvalidOperation,
        ZeroDivide or Overflow, each a HeadLossError."""
        texts = _text(flow), _text(diameter), _text(length)
        text, failure, state = self._calculator.calculate(*texts)
        if failure is not None:
            raise _error(failure, state)
        return Result(text, state[-1], _state(state))

    def head_losses(
        self, flows: Any, diameters: Any, lengths: Any, *, state: bool = False, errors: str = "report"
    ) -> Results:
        """Many pipes at once, in order through this calculator's record, as
        the batch tool runs a file: lists, tuples, numpy arrays or pandas
        columns of flows (m³/h), diameters (mm) and lengths (m), of the types
        head_loss takes. ``errors="report"`` gives each failed row its message
        in ``Results.errors``; ``errors="raise"`` raises at the first failed
        row, whose index the error's ``row`` holds. The interpreter's lock is
        released while it computes."""
        if errors not in ("report", "raise"):
            raise ValueError(f'errors must be "report" or "raise", not {errors!r}')
        outcome = self._calculator.calculate_many(
            _column(flows), _column(diameters), _column(lengths), _text, state, errors == "raise"
        )
        if outcome["stopped"] is not None:
            row, failure, record = outcome["stopped"]
            error = _error(failure, record)
            error.row = row
            raise error
        return Results(outcome["values"], outcome["texts"], outcome["errors"], outcome.get("state"))


def head_loss(flow: Any, diameter: Any, length: Any, *, decimal_mark: str = ".") -> Result:
    """One calculation on a fresh calculator: Calculator.head_loss."""
    return Calculator(decimal_mark).head_loss(flow, diameter, length)


def head_losses(
    flows: Any,
    diameters: Any,
    lengths: Any,
    *,
    decimal_mark: str = ".",
    state: bool = False,
    errors: str = "report",
) -> Results:
    """Many rows through one fresh record: Calculator.head_losses."""
    return Calculator(decimal_mark).head_losses(
        flows, diameters, lengths, state=state, errors=errors
    )
