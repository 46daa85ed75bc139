#!/usr/bin/env bash
# Builds the fuzz targets with clang and runs each in turn, one process at a
# time, starting from its seed corpus.
#
#   fuzz/run.sh [seconds] [libFuzzer option...]
#
# seconds is the time per target (default 10). Further options go to every
# target, e.g. fuzz/run.sh 3600 -runs=10000000 for the long run. New inputs
# are kept in the build directory, so the seeds under fuzz/corpus stay as
# committed; a finding is written there too, and the script fails.
# FUZZ_TARGETS names a subset of the targets to run.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
seconds=${1:-10}
shift $(($# > 0 ? 1 : 0))
build=${FUZZ_BUILD_DIR:-$here/../build/fuzz}

cmake -S "$here" -B "$build" -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_COMPILER_LAUNCHER="$here/../scripts/compiler-cache" >/dev/null
cmake --build "$build" -j "${JOBS:-2}"

# A smaller quarantine and no fill of new blocks: the inputs are tiny, and
# page faults and exception unwinding otherwise dominate the run time.
export ASAN_OPTIONS=${ASAN_OPTIONS:-quarantine_size_mb=16:max_malloc_fill_size=0}

for target in ${FUZZ_TARGETS:-parse_decimal format_general head_loss}; do
    found="$build/found/$target"
    mkdir -p "$found"
    echo "== $target: $seconds s"
    "$build/${target}_fuzzer" -max_total_time="$seconds" -timeout=10 -print_final_stats=1 \
        -artifact_prefix="$build/found/$target-" "$@" "$found" "$here/corpus/$target"
done
