#!/usr/bin/env bash
# Times the batch tool on generated rows (a million unless told otherwise):
# the median of five runs, as rows per second of CPU time (one core; goal at
# least a million) and of wall time, and the peak memory, which must not grow
# with the input.
set -euo pipefail
cd "$(dirname "$0")/.."
source bench/prepare.sh
build_bench_targets headloss bare_rows
tool=build-bench/tools/headloss

rows=${1:-1000000}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Realistic rows: flows of 0.01 to 2000 m³/h, the usual nominal diameters,
# lengths of 1 to 5000 m with one decimal.
generate() {
    awk -v n="$1" 'BEGIN {
        split("25 32 40 50 65 80 100 125 150 200 250 300 350 400 500 600 700 800 1000 1200", d, " ")
        for (i = 0; i < n; i++)
            printf "%.2f\t%d\t%.1f\n", (i * 7919 % 200000) / 100 + 0.01, d[i % 20 + 1], (i * 104729 % 49990) / 10 + 1
    }'
}

# Prints "wall_seconds cpu_seconds peak_kib", medians of five runs.
measure() {
    for _ in 1 2 3 4 5; do
        /usr/bin/time -f "%e %U %S %M" -o "$work/time" "$tool" "$@" >/dev/null || [ $? -eq 1 ]
        awk '{ printf "%s %.2f %s\n", $1, $2 + $3, $4 }' "$work/time"
    done | sort -n -k2 | sed -n 3p
}

report() {
    local label=$1 rows=$2
    shift 2
    read -r wall cpu peak < <(measure "$@")
    awk -v label="$label" -v rows="$rows" -v wall="$wall" -v cpu="$cpu" -v peak="$peak" 'BEGIN {
        printf "%-24s %9d rows: %5.2f M rows/s of CPU time, %5.2f M rows/s of wall time, peak %d KiB\n",
            label, rows, rows / cpu / 1e6, rows / wall / 1e6, peak
    }'
}

# The same rows as a spreadsheet saves them where the decimal mark is a comma.
spreadsheet() {
    printf '\xef\xbb\xbfflow;diameter;length\r\n'
    tr '\t.' ';,' | sed 's/$/\r/'
}

generate "$rows" >"$work/rows.tsv"
spreadsheet <"$work/rows.tsv" >"$work/rows.csv"
generate $((rows / 100)) >"$work/few.tsv"
report "plain" "$rows" "$work/rows.tsv"
report "--json --state" "$rows" --json --state "$work/rows.tsv"
report "--keep-input" "$rows" --keep-input "$work/rows.tsv"
report "spreadsheet --keep-input" "$rows" --csv --header --delimiter ';' --decimal-mark , \
    --keep-input "$work/rows.csv"
# The tool against its bare primitives (bench/bare_rows.cpp) on the same
# rows, goal at most 1.10: the medians of nine runs each, taken in turn, of
# the CPU time in milliseconds as perf counts it (linux-perf), or else as
# time does, in hundredths of a second.
cpu_ms() {
    if command -v perf >/dev/null; then
        perf stat -x, -e task-clock "$@" 2>&1 >/dev/null | cut -d, -f1
    else
        /usr/bin/time -f "%U %S" "$@" 2>&1 >/dev/null | awk '{ print ($1 + $2) * 1000 }'
    fi
}
for _ in 1 2 3 4 5 6 7 8 9; do
    echo "tool $(cpu_ms "$tool" "$work/rows.tsv")"
    echo "bare $(cpu_ms build-bench/bench/bare_rows "$work/rows.tsv")"
done | sort -k1,1 -k2n | awk '{ runs[$1] = runs[$1] " " $2 }
    END {
        split(substr(runs["tool"], 2), tool, " "); split(substr(runs["bare"], 2), bare, " ")
        printf "the tool / its bare primitives: %.2f (%.0f / %.0f ms of CPU time, medians of 9)\n",
            tool[5] / bare[5], tool[5], bare[5]
    }'
read -r _ _ peak < <(measure "$work/few.tsv")
echo "peak memory for $((rows / 100)) rows: $peak KiB"
