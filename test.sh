#!/usr/bin/env bash
# Builds the program and runs every test: each fuzz target for a few seconds,
# then the test suite as shipped, under AddressSanitizer,
# UndefinedBehaviorSanitizer and LeakSanitizer, computing in software (MPFR),
# and built for 64-bit ARM and run under qemu-user; the batch tool's bytes on
# x86-64, 64-bit ARM (qemu-user) and Windows (Wine); the Windows program with
# Qt built for it from Debian's source (once per machine, into ~/.cache), its
# tests under Wine, and its installer and ZIP, installed, tried as a person
# would and uninstalled; the page in WebAssembly (GMP and MPFR built for it
# from Debian's source, once per machine), its batch tool under Node among
# the cross builds, the page in Chromium, Firefox and WebKit; the Python
# package's tests with pytest; and last a release of the commit
# (scripts/dist.sh): its Debian packages for amd64 and arm64 installed,
# tried and removed, the Python package's wheel in a virtual environment
# and its Debian package, a release signed with a throwaway key
# and verified, and the whole release built a second time elsewhere to the
# same bytes.
# Installs what it needs on Debian 12 first. A release is made of a commit:
# in a tree with uncommitted changes, or unpacked from a source archive, the
# release's own stages are left out, and the run says so.
#
# Usage: ./test.sh [STAGE...]   (./test.sh --list names the stages)
# With stages named, runs only those, each after what it needs: the caches
# it builds with, and, for a stage that tries the release, the release.
set -euo pipefail
cd "$(dirname "$0")"

# The stages, in the order of a run on a machine without the caches, and
# what each runs.
stage_names=(fuzz release sanitize soft-extended aarch64-linux cross web windows dist installer
             package python package-arm64 signed-release reproducible)
declare -A stage_about=(
    [fuzz]="each fuzz target for a few seconds"
    [release]="the test suite as shipped (preset release)"
    [sanitize]="the test suite under the sanitizers (preset sanitize)"
    [soft-extended]="the test suite computing with MPFR (preset soft-extended)"
    [aarch64-linux]="the test suite for 64-bit ARM under qemu-user (preset aarch64-linux)"
    [cross]="the batch tool's bytes on every platform (tests/cross/run.sh)"
    [web]="the page in Chromium, Firefox and WebKit (preset web)"
    [windows]="the Windows build's tests under Wine (preset windows-mingw)"
    [dist]="the release of the last commit (scripts/dist.sh)"
    [installer]="the Windows installer and ZIP under Wine (tests/windows/installer.sh)"
    [package]="this machine's Debian package installed, tried, purged (tests/package/run.sh)"
    [python]="the Python package's wheel in a virtual environment, its Debian package (tests/package/python.sh)"
    [package-arm64]="the arm64 Debian package, its programs under qemu-user"
    [signed-release]="a release signed with throwaway keys, verified (tests/package/signed_release.sh)"
    [reproducible]="the release built again from a fresh clone, to the same bytes"
)
if [ "${1-}" = --list ]; then
    for name in "${stage_names[@]}"; do printf '%-15s %s\n' "$name" "${stage_about[$name]}"; done
    exit 0
fi
[ $# -gt 0 ] || set -- "${stage_names[@]}"
declare -A wanted
for name; do
    [ -n "${stage_about[$name]-}" ] || { echo "No stage $name: ./test.sh --list names them" >&2; exit 2; }
    wanted[$name]=1
done
# Whether any of the stages named is among those to run.
wants() {
    local name
    for name; do [ -z "${wanted[$name]-}" ] || return 0; done
    return 1
}
if scripts/dist.sh --check; then release=true; else release=false; fi
# The stages that try the release make it first; it takes both caches below.
release_tried=false
if $release && wants dist installer package python package-arm64 signed-release reproducible; then
    release_tried=true
fi
wasm_libs=false qt_windows=false
if wants cross web || $release_tried; then wasm_libs=true; fi
if wants windows installer || $release_tried; then qt_windows=true; fi
source scripts/install-deps.sh
ensure_architecture arm64
ensure_packages "${BUILD_PACKAGES[@]}" "${TEST_PACKAGES[@]}" "${ARM64_PACKAGES[@]}" \
    "${WINDOWS_PACKAGES[@]}" "${WINDOWS_TEST_PACKAGES[@]}" "${WEB_PACKAGES[@]}" \
    "${WEB_TEST_PACKAGES[@]}" "${PYTHON_PACKAGES[@]}" "${RELEASE_PACKAGES[@]}"
ensure_locales
ensure_source_entries

jobs=$(nproc)
mkdir -p build

# Long builds beside the stages, which leave a core idle much of the time:
# what Debian lacks, built once per machine from its source packages at the
# lowest priority (GMP and MPFR for WebAssembly, Qt for Windows: how long,
# docs/testing.md says), and the release's second build (below). Each runs
# in a process group of its own, which ends with this command when it fails
# early, and logs into build/NAME.log.
declare -A background
in_background() {
    local name=$1
    shift
    setsid "$@" >"build/$name.log" 2>&1 &
    background[$name]=$!
}
trap 'for group in "${background[@]}"; do kill -- -"$group" 2>/dev/null || true; done' EXIT
if $wasm_libs; then in_background build-wasm-libs scripts/build-wasm-libs.sh; fi
if $qt_windows; then in_background build-qt-windows scripts/build-qt-windows.sh; fi
# Waits for the background work NAME, then shows the last LINES of its log
# (all of it without LINES); stages it ran join the table of times.
wait_for() {
    wait "${background[$1]}" || { tail -n 50 "build/$1.log"; echo "$1 failed"; exit 1; }
    if [ -n "${2-}" ]; then tail -n "$2" "build/$1.log"; else cat "build/$1.log"; fi
    [ ! -f "build/$1.stages" ] || mapfile -t -O "${#stages[@]}" stages <"build/$1.stages"
}
# Runs a command in the background that yields to every stage: its session
# is a scheduling group of its own (autogroup), which nice alone does not
# lower against the stages' group, so the group is lowered too.
yielding() {
    local name=$1
    shift
    in_background "$name" bash -c 'echo 19 >/proc/self/autogroup 2>/dev/null; exec nice -n 19 "$@"' \
        "$name" "$@"
}

# Configures, builds and tests one preset of CMakePresets.json in build/<preset>.
build_and_test() {
    local preset=$1
    cmake --preset "$preset" >/dev/null
    cmake --build --preset "$preset" -j "$jobs"
    ctest --preset "$preset" -j "$jobs"
}

# Seconds as minutes and seconds, for the table of where the time went.
minutes() { echo "$(($1 / 60)) min $(($1 % 60)) s"; }
stages=()
# Runs the stages of the function NAME beside the main line, in a process
# group of its own, logging into build/NAME.log.
beside() {
    local name=$1
    set -m
    (
        stages=()
        "$name"
        printf '%s\n' "${stages[@]/#/beside: }" >"build/$name.stages"
    ) </dev/null >"build/$name.log" 2>&1 &
    background[$name]=$!
    set +m
}
# Sets cpu_seconds to the CPU seconds, user and system, of every process
# this shell has reaped: read in this shell, as a subshell (and so a command
# substitution) would count only its own.
reaped_cpu() {
    local file=build/times.$BASHPID
    times >"$file"
    read -r cpu_seconds < <(awk 'function seconds(t) { split(t, part, /[ms]/); return part[1] * 60 + part[2] }
        NR == 2 { printf "%d\n", seconds($1) + seconds($2) }' "$file")
}
# Runs one stage; the table at the end gives its wall time and the CPU time
# of the processes that ended during it (a background job's counts in the
# stage it ended in).
stage() {
    local started=$SECONDS cpu_before
    reaped_cpu
    cpu_before=$cpu_seconds
    "$@"
    reaped_cpu
    stages+=("$(printf '%-44s %-12s %s' "$*" "$(minutes $((SECONDS - started)))" \
        "$(minutes $((cpu_seconds - cpu_before))) CPU")")
    echo "== $*: $(minutes $((SECONDS - started)))"
}

# The compiler cache's counters, to say at the end how many of this run's
# compilations it served.
cache_counters() {
    scripts/compiler-cache --print-stats 2>/dev/null |
        awk '/^(direct|preprocessed)_cache_hit\t/ { hits += $2 } /^cache_miss\t/ { misses += $2 }
             END { print hits + 0, misses + 0 }'
}
read -r hits_before misses_before < <(cache_counters)

# The release's second build, from a clone elsewhere and without the
# compiler cache, takes the time the stages leave idle from the start: its
# own GMP and MPFR at once, the rest once Qt for Windows is built (it must
# not build that itself, yielding); it is compared with the first at the end.
if $release && wants reproducible; then
    yielding second-release tests/package/reproducible.sh build build/second-release \
        --after "${background[build-qt-windows]}"
fi

# Each fuzz target for a few seconds (clang with libFuzzer, in build/fuzz).
if wants fuzz; then stage fuzz/run.sh 5; fi
if wants release; then stage build_and_test release; fi

# The stages that need what Debian lacks, and the two started from them
# beside the main line, which mostly wait on the browsers and on Wine: the
# page's tests after the cross builds, which build the page's batch tool in
# its tree, and the installer's after the release, whose packages it tries
# as they are. (Without a release, the tests build their own packages.)
page_tests() { stage build_and_test web; }
windows_installer() { stage tests/windows/installer.sh ${tried-}; }
cache_stages() {
    if $wasm_libs; then stage wait_for build-wasm-libs 2; fi
    if wants cross; then stage tests/cross/run.sh; fi
    if wants web; then beside page_tests; fi
    if $qt_windows; then stage wait_for build-qt-windows 2; fi
    if wants windows; then stage build_and_test windows-mingw; fi
    if $release_tried; then
        stage scripts/dist.sh
        tried=build/dist
    fi
    if wants installer; then beside windows_installer; fi
}
# Whether the caches' builds have ended: at once, where the caches were
# there already.
caches_built() {
    local name
    for name in build-wasm-libs build-qt-windows; do
        [ -z "${background[$name]-}" ] || ! kill -0 "${background[$name]}" 2>/dev/null || return 1
    done
}
# With the caches there, their stages come first, so that the two beside
# start early; else the caches take the first minutes, and the stages that
# need none run meanwhile.
caches_first=false
if caches_built; then
    caches_first=true
    cache_stages
fi
for preset in sanitize soft-extended aarch64-linux; do
    if wants "$preset"; then stage build_and_test "$preset"; fi
done
$caches_first || cache_stages
if wants package; then stage tests/package/run.sh "$(dpkg --print-architecture)" ${tried-}; fi
if wants python; then stage tests/package/python.sh ${tried-}; fi
if wants package-arm64; then stage tests/package/run.sh arm64 ${tried-}; fi
if $release && wants signed-release; then stage tests/package/signed_release.sh; fi
if wants web; then stage wait_for page_tests; fi
if wants installer; then stage wait_for windows_installer; fi
if $release && wants reproducible; then
    stage wait_for second-release 0
    stage tests/package/reproducible.sh compare build/second-release
fi

echo "== where the time went:"
printf '   %s\n' "${stages[@]}"
read -r hits misses < <(cache_counters)
hits=$((hits - hits_before)) misses=$((misses - misses_before))
echo "== compiler cache: $hits of $((hits + misses)) compilations served from the cache" \
    "(scripts/compiler-cache --show-stats)"
# The caches this run built, with their CPU time, as their scripts logged it.
grep -h "built in" build/build-qt-windows.log build/build-wasm-libs.log build/second-release.log \
    2>/dev/null |
    sed 's/^/== /' || true
# The shell's own account of its children, read in this shell: a subshell
# would count only its own.
times >build/times
echo "== CPU: $(awk 'NR == 2 { print $1 " user, " $2 " system" }' build/times)" \
    "(everything this command ran)"
rm -f build/times.*
echo "== all: $(minutes "$SECONDS")"
if ! $release && wants dist installer package python package-arm64 signed-release reproducible; then
    echo "== the release was not tested: it needs a clone without uncommitted changes (above)"
fi
