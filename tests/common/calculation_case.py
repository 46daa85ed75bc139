"""One case of the shared table of calculations (calculations.tsv), by name."""

import os

TABLE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "calculations.tsv")


def calculation_case(name):
    """((flow, diameter, length), shown) of the case with that name."""
    with open(TABLE, encoding="utf-8", newline="") as file:
        for line in file.read().split("\n"):
            fields = line.split("\t")
            if not line.startswith("#") and fields[0] == name:
                return tuple(fields[1:4]), fields[4]
    raise LookupError("no case %r in %s" % (name, TABLE))
