"""The calculations the suites share, from calculations.tsv beside this file:
the inputs of each case and the text the window shows for it."""

import os

from desktop import Failure

PATH = os.path.join(os.path.dirname(os.path.abspath(__file__)), "calculations.tsv")


def read_calculations(path=PATH):
    """{name: ((flow, diameter, length), shown, is an error)} per case of the
    table, in its order."""
    cases = {}
    with open(path, encoding="utf-8", newline="") as file:
        for line in file.read().split("\n"):
            if not line or line.startswith("#"):
                continue
            fields = line.split("\t")
            if len(fields) != 8:
                raise Failure("%s: %d fields instead of 8 in %r" % (path, len(fields), line))
            cases[fields[0]] = (tuple(fields[1:4]), fields[4], fields[5] != "-")
    return cases


# The worked example: its inputs and the head loss the window shows.
REFERENCE_ROW, REFERENCE_RESULT, _ = read_calculations()["reference"]
