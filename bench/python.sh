#!/usr/bin/env bash
# The Python package against the batch tool: head_losses on a million
# generated rows (as bench/batch.sh makes them), given as float64 arrays and
# as lists of texts, in rows per second of CPU time (goal: at least half the
# batch tool's) and the peak memory it adds; and one head_loss call against
# one calculation in C++ (bench/run.sh's CalculateHeadLoss/own mode).
set -euo pipefail
cd "$(dirname "$0")/.."
source bench/prepare.sh
ensure_packages "${PYTHON_PACKAGES[@]}"
build_bench_targets _core headloss
rows=${1:-1000000}
PYTHONPATH=build-bench/python /usr/bin/python3 - "$rows" <<'PY'
import os
import resource
import subprocess
import sys
import tempfile
import time
import timeit

import numpy as np

import pipe_head_loss as phl

rows = int(sys.argv[1])
i = np.arange(rows)
nominal = np.array([25, 32, 40, 50, 65, 80, 100, 125, 150, 200, 250, 300, 350, 400, 500,
                    600, 700, 800, 1000, 1200])
# bench/batch.sh's rows: flows of 0.01 to 2000 m³/h, the usual diameters,
# lengths of 1 to 5000 m with one decimal.
flows = np.round((i * 7919 % 200000) / 100 + 0.01, 2)
diameters = nominal[i % 20].astype(np.float64)
lengths = np.round((i * 104729 % 49990) / 10 + 1, 1)
texts = [f"{f:.2f}" for f in flows], [str(int(d)) for d in diameters], [f"{l:.1f}" for l in lengths]


def peak_kib():
    return resource.getrusage(resource.RUSAGE_SELF).ru_maxrss


def measure(label, *columns):
    """Rows per CPU second, the best of three, and the memory the first
    call's results took at their peak (a child process of its own for each
    kind, so that one kind's peak is not another's)."""
    before = peak_kib()
    best = None
    for _ in range(3):
        started = time.process_time()
        results = phl.head_losses(*columns)
        seconds = time.process_time() - started
        best = seconds if best is None else min(best, seconds)
        if _ == 0:
            peak = peak_kib() - before
        del results
    print(f"head_losses, {label:<18} {rows / best / 1e6:5.2f} M rows/s of CPU time, "
          f"peak +{peak // 1024} MiB")
    return rows / best


kinds = {"float64 arrays": (flows, diameters, lengths), "lists of texts": texts}
speeds = {}
for label, columns in kinds.items():
    reader, writer = os.pipe()
    if os.fork() == 0:
        os.write(writer, str(measure(label, *columns)).encode())
        os._exit(0)
    os.close(writer)
    speeds[label] = float(os.read(reader, 100))
    os.wait()
arrays, strings = speeds.values()

with tempfile.NamedTemporaryFile("w", suffix=".tsv") as table:
    table.writelines(f"{a}\t{b}\t{c}\n" for a, b, c in zip(*texts))
    table.flush()
    best = None
    for _ in range(3):
        usage = resource.getrusage(resource.RUSAGE_CHILDREN)
        subprocess.run(["build-bench/tools/headloss", table.name], stdout=subprocess.DEVNULL)
        after = resource.getrusage(resource.RUSAGE_CHILDREN)
        seconds = after.ru_utime + after.ru_stime - usage.ru_utime - usage.ru_stime
        best = seconds if best is None else min(best, seconds)
    tool = rows / best
print(f"the batch tool, the same rows      {tool / 1e6:5.2f} M rows/s of CPU time")
print(f"head_losses / the batch tool: {arrays / tool:.2f} (arrays), {strings / tool:.2f} (texts)")

calls = 200_000
single = min(timeit.repeat(lambda: phl.head_loss("100", "100", "1000"), number=calls, repeat=5))
print(f"one head_loss call: {single / calls * 1e9:.0f} ns")
PY
