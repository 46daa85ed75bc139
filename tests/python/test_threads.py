"""Calculators on several threads give the bits of one thread; one
calculator shared between threads takes the calls in turns."""

import threading

import numpy as np

import pipe_head_loss as phl
from conftest import CASES, bits

ROWS = 20_000
FLOWS = [c.flow for c in CASES] * (ROWS // len(CASES))
DIAMETERS = [c.diameter for c in CASES] * (ROWS // len(CASES))
LENGTHS = [c.length for c in CASES] * (ROWS // len(CASES))


def fingerprint(results):
    return ([bits(v) for v in results.values], results.texts, results.errors,
            {n: [bits(v) for v in column] for n, column in results.state.items()})


def on_threads(work, count=4):
    outcomes = [None] * count
    start = threading.Barrier(count)

    def run(i):
        start.wait()
        outcomes[i] = work()

    threads = [threading.Thread(target=run, args=(i,)) for i in range(count)]
    for thread in threads:
        thread.start()
    for thread in threads:
        thread.join()
    return outcomes


def test_calculators_side_by_side():
    alone = fingerprint(phl.head_losses(FLOWS, DIAMETERS, LENGTHS, state=True))
    outcomes = on_threads(lambda: fingerprint(
        phl.head_losses(FLOWS, DIAMETERS, LENGTHS, state=True)))
    assert all(outcome == alone for outcome in outcomes)


def test_single_calls_side_by_side():
    alone = [phl.head_loss(c.flow, c.diameter, c.length).text for c in CASES
             if c.error is None]
    outcomes = on_threads(lambda: [phl.head_loss(c.flow, c.diameter, c.length).text
                                   for c in CASES if c.error is None for _ in range(50)])
    assert all(outcome == [t for t in alone for _ in range(50)] for outcome in outcomes)


def test_one_calculator_shared():
    shared = phl.Calculator()
    alone = phl.Calculator().head_losses(FLOWS, DIAMETERS, LENGTHS)
    outcomes = on_threads(lambda: shared.head_losses(FLOWS, DIAMETERS, LENGTHS))
    # Each call ran whole: every row's own result, as in a calculator alone.
    for outcome in outcomes:
        assert [bits(v) for v in outcome.values] == [bits(v) for v in alone.values]
    assert not np.isnan(shared.state["PiValue"])
