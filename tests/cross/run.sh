#!/usr/bin/env bash
# The batch tool gives the same bytes on every platform. One generated file
# of 100,000 calculations per decimal mark goes through the x86-64 builds
# (the x87 and MPFR), the 64-bit ARM build under qemu-user, the Windows
# build under Wine and the WebAssembly build under Node, each writing every
# result or error with all ten quantities (--json --state); every output
# must be the reference's, byte for byte, and end with the same exit status;
# the reference must hold a line for every row and end with status 1, and
# the comparison must see one changed byte in a copy of it.
# Under a German locale the Windows build must take the comma from Windows's
# own settings, and the Node build from the locale the environment names.
set -euo pipefail
cd "$(dirname "$0")/../.."
source scripts/install-deps.sh
source tests/windows/wine.sh
ensure_architecture arm64
ensure_packages "${CROSS_PACKAGES[@]}" "${WEB_PACKAGES[@]}"
ensure_locales
scripts/build-wasm-libs.sh >/dev/null

jobs=$(nproc)
for preset in release soft-extended aarch64-linux windows-mingw web; do
    cmake --preset "$preset" >/dev/null
    cmake --build --preset "$preset" -j "$jobs" --target headloss
done
cmake --build --preset release -j "$jobs" --target make_rows
# The Node that the web build runs its programs with.
node=$(sed -n 's/^CMAKE_CROSSCOMPILING_EMULATOR:[A-Z]*=//p' build/web/CMakeCache.txt)

work=build/cross-check
rm -rf "$work"
mkdir -p "$work"
use_wine_prefix "$work/wine"
trap end_wine EXIT

# Runs one build on one file: output in $work/<name>.out, exit status kept.
run() {
    local name=$1 rows=$2
    shift 2
    local status=0
    "$@" --json --state "$rows" >"$work/$name.out" || status=$?
    echo "$status" >"$work/$name.status"
}

# The reference run must be whole before anything is compared with it: one
# line for each row it was given, and the exit status of a file that holds
# failing rows (1), so that empty or cut-off outputs cannot all agree.
whole() {
    local name=$1 rows=$2
    local lines given
    lines=$(wc -l <"$work/$name.out")
    given=$(wc -l <"$rows")
    [ "$lines" -eq "$given" ] || { echo "$name: $lines lines for $given rows"; return 1; }
    [ "$(cat "$work/$name.status")" = 1 ] ||
        { echo "$name: exit status $(cat "$work/$name.status"), not 1"; return 1; }
    grep -q '"error"' "$work/$name.out" || { echo "$name: no failing row"; return 1; }
}

# Compares one run with the reference: same bytes, same exit status.
same() {
    local name=$1 reference=$2
    cmp "$work/$reference.out" "$work/$name.out" || return 1
    cmp -s "$work/$reference.status" "$work/$name.status" ||
        { echo "$name: exit status $(cat "$work/$name.status"), not $(cat "$work/$reference.status")"; return 1; }
    echo "$name: $(wc -l <"$work/$name.out") lines, the same bytes as $reference"
}

# The comparison itself must see a single byte: a copy of the reference with
# the byte in its middle changed is reported as different.
checks_a_byte() {
    local reference=$1
    local middle byte
    cp "$work/$reference.out" "$work/corrupted.out"
    cp "$work/$reference.status" "$work/corrupted.status"
    middle=$(($(stat -c %s "$work/corrupted.out") / 2))
    byte=$(dd if="$work/corrupted.out" bs=1 skip="$middle" count=1 status=none)
    printf '%s' "$([ "$byte" = 7 ] && echo 8 || echo 7)" |
        dd of="$work/corrupted.out" bs=1 seek="$middle" conv=notrunc status=none
    if same corrupted "$reference" >/dev/null; then
        echo "the comparison did not see a changed byte at offset $middle"
        return 1
    fi
    echo "the comparison sees a changed byte at offset $middle"
}

failed=0
for mark in . ,; do
    label=$([ "$mark" = . ] && echo full-stop || echo comma)
    rows="$work/rows-$label.tsv"
    build/release/tests/calc/make_rows 100000 20261216 "$mark" >"$rows"
    option=(--decimal-mark "$mark")
    run "x86-64-$label" "$rows" build/release/tools/headloss "${option[@]}"
    run "mpfr-$label" "$rows" build/soft-extended/tools/headloss "${option[@]}"
    run "aarch64-$label" "$rows" qemu-aarch64 \
        build/aarch64-linux/tools/headloss "${option[@]}"
    run "windows-$label" "$rows" "$WINE" build/windows-mingw/tools/headloss.exe \
        "${option[@]}"
    run "wasm-$label" "$rows" "$node" build/web/tools/headloss.js "${option[@]}"
    whole "x86-64-$label" "$rows" || failed=1
    for name in mpfr aarch64 windows wasm; do
        same "$name-$label" "x86-64-$label" || failed=1
    done
done
# No option: the comma comes from the German regional settings.
LC_ALL=de_DE.UTF-8 run windows-german-locale "$work/rows-comma.tsv" \
    "$WINE" build/windows-mingw/tools/headloss.exe
same windows-german-locale x86-64-comma || failed=1
LC_ALL=de_DE.UTF-8 run wasm-german-locale "$work/rows-comma.tsv" "$node" build/web/tools/headloss.js
same wasm-german-locale x86-64-comma || failed=1
checks_a_byte x86-64-full-stop || failed=1
exit "$failed"
