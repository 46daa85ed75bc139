#!/usr/bin/env bash
# Every file of a release is the same bytes however it is built: the release
# in build/dist (tests/package/release.sh) is made again from a new clone of
# its commit, in a folder of another path and depth, under another umask, in
# another locale and time zone and later, compiled anew without the compiler
# cache, with GMP and MPFR for WebAssembly from a cache of its own, built
# there as the first build's is, once per machine (and with --long built
# anew, Qt for Windows too: the better part of an hour).
# Each file must be byte for byte the same as the first build's; where one
# is not, diffoscope shows what differs.
#
# Usage: tests/package/reproducible.sh [--long] [build FOLDER [--after PID] | compare FOLDER]
# Without a command, both: `build` makes the second release into FOLDER
# (outside this tree), `compare` compares it with build/dist, so that the
# second build can run beside other work before the first is there. With
# --after, the second build makes its GMP and MPFR at once, but takes Qt
# for Windows only once process PID, a build of it under way, has ended.
set -euo pipefail
cd "$(dirname "$0")/../.."
source scripts/install-deps.sh
source scripts/build-cache.sh
ensure_locales
ensure_packages "${TEST_PACKAGES[@]}" "${RELEASE_PACKAGES[@]}"

fail() {
    echo "FAIL $*" >&2
    exit 1
}

long=false
if [ "${1-}" = --long ]; then
    long=true
    shift
fi
commit=$(git rev-parse HEAD)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# The second release of the last commit, made into FOLDER from a clone;
# after PID, if given, has ended (a build of Qt for Windows under way).
build_second() {
    local folder=$1 after=${2-} clone mask=077
    clone=$scratch/another/folder/for/the/second/build
    mkdir -p "$(dirname "$clone")"
    git clone --quiet --no-local --no-hardlinks "$PWD" "$clone"
    git -C "$clone" checkout --quiet "$commit"
    [ "$(umask)" != 0077 ] || mask=022
    # A cache folder of its own beside the first build's, where GMP and MPFR
    # are built under this build's locale, time zone, umask and paths,
    # independently of the first build's, and as that one is, only when
    # missing; Qt for Windows is the first build's (built first where it is
    # missing). With --long both are built anew, in a folder that goes at
    # the end.
    if $long; then
        caches=$scratch/caches
    else
        caches=$(dirname "$(build_cache_folder)")/pipe-head-loss-second-build
    fi
    mkdir -p "$caches/pipe-head-loss"
    # GMP and MPFR first, which need nothing of the first build's.
    second scripts/build-wasm-libs.sh >"$scratch/wasm-libs.log" 2>&1 ||
        { tail -n 40 "$scratch/wasm-libs.log"; fail "the second build of GMP and MPFR failed"; }
    sed -n 's/^GMP and MPFR .* built in/the second build'"'"'s &/p' "$scratch/wasm-libs.log"
    [ -z "$after" ] || tail --pid="$after" -f /dev/null
    $long || ln -sfn "$(scripts/build-qt-windows.sh | tail -n 1)" "$caches/pipe-head-loss/"
    second scripts/dist.sh --output "$folder" >"$scratch/dist.log" 2>&1 ||
        { tail -n 40 "$scratch/dist.log"; fail "the second build of the release failed"; }
}

# Runs a command in the second build's clone, umask, locale, time zone and
# caches (build_second's clone, mask and caches), compiling anew, not served
# by the compiler cache from the first.
second() {
    (
        umask "$mask"
        cd "$clone"
        env -u LC_ALL CCACHE_DISABLE=1 TZ=Asia/Kolkata LANG=de_DE.UTF-8 XDG_CACHE_HOME="$caches" "$@"
    )
}

# Compares the release in FOLDER with build/dist, file by file.
compare() {
    local second=$1 first differing=() file sum
    source tests/package/release.sh
    first=$(release_folder)
    while read -r _ file; do
        cmp -s "$first/$file" "$second/$file" || differing+=("$file")
    done <"$first/SHA256SUMS"
    cmp -s "$first/SHA256SUMS" "$second/SHA256SUMS" || differing+=(SHA256SUMS)
    if [ ${#differing[@]} -gt 0 ]; then
        for file in "${differing[@]}"; do
            echo "== $file differs between the two builds:"
            diffoscope --no-progress --max-report-size 200000 "$first/$file" "$second/$file" || true
        done
        fail "the release of $(git rev-parse --short HEAD) differs between two builds: ${differing[*]}"
    fi
    while read -r sum file; do
        echo "ok   two builds, the same bytes: ${sum:0:16}… $file"
    done <"$first/SHA256SUMS"
}

case ${1-} in
    build)
        if [ "${3-}" = --after ]; then after=${4:?--after needs a process}; fi
        build_second "$(realpath -m "${2:?build needs a folder}")" "${after-}"
        ;;
    compare) compare "${2:?compare needs a folder}" ;;
    "")
        build_second "$scratch/second"
        compare "$scratch/second"
        ;;
    *) fail "usage: $0 [--long] [build FOLDER [--after PID] | compare FOLDER]" ;;
esac
