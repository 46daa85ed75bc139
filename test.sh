#!/usr/bin/env bash
# Builds the program and runs every test: once as shipped, once under
# AddressSanitizer, UndefinedBehaviorSanitizer and LeakSanitizer; then runs
# each fuzz target for a few seconds.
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

build_and_test build/release
build_and_test build/sanitize -DHEADLOSS_SANITIZE=ON

# Each fuzz target for a few seconds (clang with libFuzzer, in build/fuzz).
fuzz/run.sh 5
