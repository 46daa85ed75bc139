#!/usr/bin/env bash
# Start-up of the window against a minimal Qt 6 window with the same sixteen
# widgets, in the same run under Xvfb: medians over repeated starts of the
# time from exec to the first complete paint, and of the peak memory (goals:
# both within 1.10 times the minimal window's). Usage: bench/startup.sh [runs]
set -euo pipefail
cd "$(dirname "$0")/.."
source bench/prepare.sh
build_bench_targets pipe-head-loss minimal_window
window=build-bench/ui/pipe-head-loss
minimal=build-bench/bench/minimal_window

work=$(mktemp -d)
xvfb=
cleanup() {
    [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
xvfb=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=":$(cat "$work/display")"
export XDG_RUNTIME_DIR="$work"

python3 bench/first_paint.py "${1:-15}" "$window" "$minimal" | tee "$work/results"
awk '{ seconds[NR] = $2; peak[NR] = $3 }
     END { printf "window / minimal window: start to first paint %.2f, peak memory %.2f\n",
                  seconds[1] / seconds[2], peak[1] / peak[2] }' "$work/results"
