#!/usr/bin/env bash
# Builds the program and runs every test: each fuzz target for a few seconds,
# then the test suite as shipped, under AddressSanitizer,
# UndefinedBehaviorSanitizer and LeakSanitizer, computing in software (MPFR),
# and built for 64-bit ARM and run under qemu-user; the batch tool's bytes on
# x86-64, 64-bit ARM (qemu-user) and Windows (Wine); the Windows program with
# Qt built for it from Debian's source (once per machine, into ~/.cache), its
# tests under Wine, and its installer and ZIP, installed, tried as a person
# would and uninstalled; and last the Debian packages for amd64 and arm64,
# each installed, tried and removed, and the amd64 package built twice from
# the last commit to the same bytes; and the page in WebAssembly (GMP and
# MPFR built for it from Debian's source, once per machine), its batch tool
# under Node among the cross builds, the page in Chromium.
# Installs what it needs on Debian 12 first.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/install-deps.sh
ensure_architecture arm64
ensure_packages "${BUILD_PACKAGES[@]}" "${TEST_PACKAGES[@]}" "${ARM64_PACKAGES[@]}" \
    "${WINDOWS_PACKAGES[@]}" "${WINDOWS_TEST_PACKAGES[@]}" "${WEB_PACKAGES[@]}" \
    "${WEB_TEST_PACKAGES[@]}"
ensure_locales
ensure_source_entries

jobs=$(nproc)
mkdir -p build

# What Debian lacks, built once per machine from its source packages at the
# lowest priority beside the first stages, which leave a core idle much of
# the time: GMP and MPFR for WebAssembly (minutes) and Qt for Windows (the
# better part of an hour). Each runs in a process group of its own, which
# ends with this command when it fails early.
declare -A cache_builds
build_cache() {
    setsid "$1" >"build/$(basename "$1" .sh).log" 2>&1 &
    cache_builds[$1]=$!
}
trap 'for group in "${cache_builds[@]}"; do kill -- -"$group" 2>/dev/null || true; done' EXIT
build_cache scripts/build-wasm-libs.sh
build_cache scripts/build-qt-windows.sh
wait_for_cache() {
    local log
    log="build/$(basename "$1" .sh).log"
    wait "${cache_builds[$1]}" || { tail -n 50 "$log"; echo "$1 failed"; exit 1; }
    tail -n 2 "$log"
}

# Configures, builds and tests one preset of CMakePresets.json in build/<preset>.
build_and_test() {
    local preset=$1
    cmake --preset "$preset" >/dev/null
    cmake --build --preset "$preset" -j "$jobs"
    ctest --preset "$preset" -j "$jobs"
}

# Runs one stage and says how long it took: where the time goes.
stage() {
    local started=$SECONDS
    "$@"
    echo "== $*: $(((SECONDS - started) / 60)) min $(((SECONDS - started) % 60)) s"
}

# Each fuzz target for a few seconds (clang with libFuzzer, in build/fuzz).
stage fuzz/run.sh 5

stage build_and_test release
stage build_and_test sanitize
stage build_and_test soft-extended
stage build_and_test aarch64-linux
stage wait_for_cache scripts/build-wasm-libs.sh
stage tests/cross/run.sh
stage build_and_test web
stage wait_for_cache scripts/build-qt-windows.sh
stage build_and_test windows-mingw
stage tests/windows/installer.sh
stage tests/package/run.sh
stage tests/package/run.sh arm64
stage tests/package/reproducible.sh
echo "== all: $((SECONDS / 60)) min $((SECONDS % 60)) s"
