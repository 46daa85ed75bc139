"""What the package's tests share: the calculations of the shared case
table, the bits of a double, and the batch tool and the row generator of the
build, which CTest names (tests/python/CMakeLists.txt)."""

import os
import struct
from pathlib import Path

import pytest

TABLE = Path(__file__).resolve().parent.parent / "common" / "calculations.tsv"


def bits(value: float) -> str:
    """A double as the hex of its bits: a comparison then fails on any
    difference, the sign of zero included."""
    return struct.pack(">d", value).hex()


class Case:
    def __init__(self, fields):
        self.name, self.flow, self.diameter, self.length, self.shown = fields[:5]
        self.error = None if fields[5] == "-" else fields[5]
        self.failing = None if fields[6] == "-" else fields[6]
        self.quantities = {}
        if fields[7] != "-":
            for pair in fields[7].split(" "):
                name, value = pair.split("=")
                self.quantities[name] = float(value)

    def __repr__(self):
        return self.name


def read_cases():
    cases = []
    for line in TABLE.read_text(encoding="utf-8").splitlines():
        if line.startswith("#") or not line:
            continue
        fields = line.split("\t")
        assert len(fields) == 8, line
        cases.append(Case(fields))
    return cases


CASES = read_cases()
REFERENCE = next(c for c in CASES if c.name == "reference")


def program(variable: str) -> str:
    path = os.environ.get(variable)
    if not path:
        pytest.fail(f"{variable} names no program: run these tests through CTest")
    return path


@pytest.fixture
def headloss() -> str:
    return program("HEADLOSS_TOOL")


@pytest.fixture
def make_rows() -> str:
    return program("HEADLOSS_MAKE_ROWS")
