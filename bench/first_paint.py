#!/usr/bin/env python3
"""Start-up of Qt windows: the time from exec to the first complete paint,
and the peak memory by then, of each program given, in alternation.

The paint is the moment Qt's own painting log (qt.widgets.painting) reports
the first flush of the top-level window to the X server: by then the window
is mapped and exposed and every widget has painted into the backing store.
Both programs log the same way, so the log costs both the same.

Usage: first_paint.py RUNS PROGRAM...   (DISPLAY must name an X server)
Prints one line per program: the median seconds and the median peak KiB.
"""
import os
import signal
import statistics
import subprocess
import sys
import tempfile
import time

MARKER = b"Flushing top level"


def child_of(pid):
    with open(f"/proc/{pid}/task/{pid}/children") as children:
        return int(children.read().split()[0])


def one_start(program, environment):
    """Seconds from exec to first paint, and the peak resident KiB by then."""
    with tempfile.NamedTemporaryFile() as memory:
        start = time.monotonic()
        process = subprocess.Popen(
            ["/usr/bin/time", "-f", "%M", "-o", memory.name, program],
            stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, env=environment)
        painted = None
        for line in process.stderr:
            if MARKER in line:
                painted = time.monotonic() - start
                break
        if painted is None:
            sys.exit(f"{program} ended without painting its window")
        os.kill(child_of(process.pid), signal.SIGTERM)
        process.stderr.read()
        process.wait()
        peak = int(open(memory.name).read().split()[-1])
    return painted, peak


def main():
    runs, programs = int(sys.argv[1]), sys.argv[2:]
    environment = dict(os.environ, QT_QPA_PLATFORM="xcb",
                       QT_LOGGING_RULES="qt.widgets.painting=true")
    for program in programs:  # a first start fills the caches for all
        one_start(program, environment)
    samples = {program: [] for program in programs}
    for _ in range(runs):
        for program in programs:
            samples[program].append(one_start(program, environment))
    for program in programs:
        seconds = statistics.median(s for s, _ in samples[program])
        peak = statistics.median(p for _, p in samples[program])
        print(f"{program} {seconds:.4f} {peak:.0f}")


main()
