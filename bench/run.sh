#!/usr/bin/env bash
# What one calculation costs next to the C library conversions under it:
# Google Benchmark, five repetitions in random order, medians, then the
# ratios of our code to its primitives (goal: CalculateHeadLoss at most 1.5
# times Primitives, that is 3 strtold_l and 1 to_chars), and the software
# arithmetic's cost against the x87's (goal: at most 5 times).
# Extra arguments go to the benchmark, e.g. --benchmark_filter=ParseDecimal.
set -euo pipefail
cd "$(dirname "$0")/.."
source bench/prepare.sh
build_bench_targets bench_conversions

results=$(mktemp)
trap 'rm -f "$results"' EXIT
build-bench/bench/bench_conversions --benchmark_repetitions=5 --benchmark_min_time=0.2 \
    --benchmark_enable_random_interleaving=true --benchmark_report_aggregates_only=true \
    --benchmark_out="$results" --benchmark_out_format=json "$@"

python3 - "$results" <<'PY'
import json, sys
medians = {b["run_name"]: b["cpu_time"] for b in json.load(open(sys.argv[1]))["benchmarks"]
           if b.get("aggregate_name") == "median"}
for ours, primitive in [("CalculateHeadLoss", "Primitives"), ("ParseDecimal", "strtold_l"),
                        ("FormatGeneral", "to_chars"),
                        ("CalculateHeadLoss/soft", "CalculateHeadLoss/x87"),
                        ("ParseDecimal/soft", "ParseDecimal/x87"),
                        ("FormatGeneral/soft", "FormatGeneral/x87")]:
    if ours in medians and primitive in medians:
        print(f"{ours} / {primitive}: {medians[ours] / medians[primitive]:.2f}"
              f"  ({medians[ours]:.0f} ns / {medians[primitive]:.0f} ns, CPU time medians)")
PY
