#!/usr/bin/env bash
# Builds the program and runs every test: each fuzz target for a few seconds,
# then the test suite once as shipped and once under AddressSanitizer,
# UndefinedBehaviorSanitizer and LeakSanitizer.
# Installs what it needs on Debian 12 first.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/install-deps.sh
ensure_packages "${BUILD_PACKAGES[@]}" "${TEST_PACKAGES[@]}"
ensure_locales

jobs=$(nproc)

build_and_test() {
    local dir=$1
    shift
    cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
    cmake --build "$dir" -j "$jobs"
    ctest --test-dir "$dir" --output-on-failure -j "$jobs"
}

# Each fuzz target for a few seconds (clang with libFuzzer, in build/fuzz).
fuzz/run.sh 5

build_and_test build/release
build_and_test build/sanitize -DHEADLOSS_SANITIZE=ON
