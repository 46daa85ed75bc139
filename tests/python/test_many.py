"""Many pipes at once: the same texts, messages and bits as the batch tool
on a generated table, in either decimal mark; the input types a script has;
a run that stops at its first failure."""

import json
import subprocess

import numpy as np
import pandas as pd
import pytest

import pipe_head_loss as phl
from conftest import REFERENCE, bits


def tool_rows(headloss, rows_file, mark):
    """Each row as the batch tool reports it with its record."""
    output = subprocess.run([headloss, "--json", "--state", "--decimal-mark", mark, rows_file],
                            capture_output=True, check=False, text=True)
    assert output.returncode in (0, 1), output.stderr
    # A zero is written as an integer, "-0" with its sign.
    return [json.loads(line, parse_int=float) for line in output.stdout.splitlines()]


@pytest.mark.parametrize("mark, seed", [(".", 20270105), (",", 20270106)])
def test_same_as_the_batch_tool(headloss, make_rows, tmp_path, mark, seed):
    # The generated rows that Python's texts can hold: those in UTF-8.
    generated = subprocess.run([make_rows, "20000", str(seed), mark], capture_output=True,
                               check=True).stdout.splitlines(keepends=True)
    lines = []
    for line in generated:
        try:
            lines.append(line.decode("utf-8"))
        except UnicodeDecodeError:
            pass
    rows_file = tmp_path / "rows.tsv"
    rows_file.write_bytes("".join(lines).encode("utf-8"))
    flows, diameters, lengths = zip(*(line.rstrip("\n").split("\t") for line in lines))

    results = phl.head_losses(flows, diameters, lengths, decimal_mark=mark, state=True)
    expected = tool_rows(headloss, rows_file, mark)
    assert len(expected) == len(flows)
    failed = 0
    for i, row in enumerate(expected):
        if "result" in row:
            assert results.texts[i] == row["result"] and results.errors[i] is None
            assert bits(results.values[i]) == bits(row["state"]["HeadLoss"])
        else:
            failed += 1
            assert results.texts[i] is None and results.errors[i] == row["message"]
            assert np.isnan(results.values[i])
        assert {n: bits(results.state[n][i]) for n in phl.QUANTITIES} == \
            {n: bits(v) for n, v in row["state"].items()}, f"row {i + 1}"
    # The generator makes failures of every kind as well as results.
    assert 0 < failed < len(expected)


def test_one_record_through_the_rows():
    # After a failed row the record keeps the previous row's later steps.
    results = phl.head_losses(["100", "5"], ["100", "0"], ["1000", "1000"], state=True)
    assert results.errors == [None, "Floating point division by zero."]
    assert bits(results.state["Velocity"][1]) == bits(results.state["Velocity"][0])
    single = phl.Calculator()
    single.head_loss("100", "100", "1000")
    with pytest.raises(phl.ZeroDivide):
        single.head_loss("5", "0", "1000")
    assert {n: bits(results.state[n][1]) for n in phl.QUANTITIES} == \
        {n: bits(v) for n, v in single.state.items()}


@pytest.mark.parametrize("make", [
    lambda texts: texts,
    tuple,
    lambda texts: np.array(texts),
    lambda texts: np.array([float(t) for t in texts]),
    lambda texts: np.array([int(float(t)) for t in texts], dtype=np.int32),
    lambda texts: pd.Series([float(t) for t in texts]),
    lambda texts: pd.Series(texts, dtype=object),
    lambda texts: [float(t) for t in texts],
])
def test_columns_of_any_kind(make):
    flows, diameters, lengths = ["100", "36", "10"], ["100", "100", "100"], ["1000"] * 3
    expected = [phl.head_loss(*row) for row in zip(flows, diameters, lengths)]
    results = phl.head_losses(make(flows), make(diameters), make(lengths))
    assert results.texts == [r.text for r in expected]
    assert [bits(v) for v in results.values] == [bits(r.value) for r in expected]
    assert results.values.dtype == np.float64 and results.state is None


def test_numbers_in_arrays_are_their_shortest_texts():
    values = np.array([np.inf, -np.inf, np.nan, -np.nan, 1e-5, 1e16])
    results = phl.head_losses(values, np.full(6, 100.0), np.full(6, 1000.0))
    assert results.errors[:4] == [f"'{text}' is not a valid floating point value."
                                  for text in ("inf", "-inf", "nan", "nan")]
    assert results.texts[4:] == [phl.head_loss(v, 100, 1000).text for v in (1e-5, 1e16)]


def test_raise_stops_at_the_first_failed_row():
    calculator = phl.Calculator()
    with pytest.raises(phl.ConvertError) as raised:
        calculator.head_losses(["100", "x", "36"], ["100"] * 3, ["1000"] * 3, errors="raise")
    assert raised.value.row == 1
    assert str(raised.value) == "'x' is not a valid floating point value."
    assert raised.value.state == calculator.state
    # The third row never ran: the record is the first row's.
    assert bits(calculator.state["HeadLoss"]) == bits(REFERENCE.quantities["HeadLoss"])


@pytest.mark.parametrize("arguments, error", [
    ((["1"], ["1", "2"], ["1"]), ValueError),
    (("100", ["100"], ["1"]), TypeError),
    (([None], ["100"], ["1"]), TypeError),
    (([True], ["100"], ["1"]), TypeError),
    ((np.array([True]), ["100"], ["1"]), TypeError),
])
def test_bad_columns(arguments, error):
    with pytest.raises(error):
        phl.head_losses(*arguments)


def test_errors_option_is_checked():
    with pytest.raises(ValueError):
        phl.head_losses(["1"], ["1"], ["1"], errors="ignore")


def test_a_table_as_a_data_frame():
    table = pd.DataFrame({"flow": [100.0, 36.0], "diameter": [100, 100], "length": [1000, 1000]})
    results = phl.head_losses(table["flow"], table["diameter"], table["length"], state=True)
    working = pd.DataFrame(results.state)
    assert list(working.columns) == list(phl.QUANTITIES)
    assert bits(working["HeadLoss"][0]) == bits(REFERENCE.quantities["HeadLoss"])
