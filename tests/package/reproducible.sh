#!/usr/bin/env bash
# The Debian package is the same bytes however it is built: the last commit
# is cloned twice, into folders of different paths and depths, and each
# clone builds the amd64 package with the workflow preset, one after the
# other, the first under umask 022 and the second under umask 077. The two
# packages must be byte for byte the same; where they are not, diffoscope
# shows what differs. What is not committed is not compared: it would not
# ship.
set -euo pipefail
cd "$(dirname "$0")/../.."
source scripts/install-deps.sh
ensure_packages "${BUILD_PACKAGES[@]}" "${TEST_PACKAGES[@]}"

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
first=$scratch/pipe-head-loss
second=$scratch/another/folder/for/the/second/build
mkdir -p "$(dirname "$second")"

# Builds the package of the last commit in a new clone, under a umask.
build() {
    local folder=$1 mask=$2
    git clone --quiet --no-local --no-hardlinks "$PWD" "$folder"
    (
        umask "$mask"
        cd "$folder"
        CMAKE_BUILD_PARALLEL_LEVEL=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)} \
            cmake --workflow --preset package >/dev/null
    )
    echo "$folder"/build/package/*.deb
}

# A section's bytes, whether or not it is loaded; nothing for one that has
# no contents (.bss).
section_bytes() {
    objcopy --dump-section "$2=/dev/stdout" "$1" /dev/null 2>/dev/null || true
}

# Names each ELF section in which two programs differ, symbol tables included.
differing_sections() {
    local section
    for section in $(readelf -S -W "$1" | sed -n 's/^ *\[ *[0-9]*\] \([^ ]\+\) .*/\1/p'); do
        cmp -s <(section_bytes "$1" "$section") <(section_bytes "$2" "$section") ||
            echo "  in its section $section"
    done
}

# Names each file of the two packages that differs, and for a program the
# sections where it does, in the package and, before stripping, in the build
# tree: the summary that a long diffoscope report ends with.
summarize() {
    dpkg-deb -x "$one" "$scratch/one"
    dpkg-deb -x "$two" "$scratch/two"
    local file built
    while IFS= read -r file; do
        echo "differs: $file"
        file --brief "$scratch/one/$file" | grep -q '^ELF' || continue
        differing_sections "$scratch/one/$file" "$scratch/two/$file"
        built=$(cd "$first/build/package" && find . -path ./_CPack_Packages -prune -o \
            -type f -name "$(basename "$file")" -print | head -n 1)
        [ -n "$built" ] || continue
        echo "  and before stripping, build/package/${built#./}:"
        differing_sections "$first/build/package/$built" "$second/build/package/$built"
    done < <(diff -rq "$scratch/one" "$scratch/two" | sed -n "s|^Files $scratch/one/\(.*\) and .* differ$|\1|p")
}

one=$(build "$first" 022)
two=$(build "$second" 077)
if ! cmp "$one" "$two"; then
    diffoscope --no-progress "$one" "$two" || true
    summarize
    echo "FAIL the package differs between two builds of $(git rev-parse --short HEAD)" >&2
    exit 1
fi
echo "ok   two builds of $(git rev-parse --short HEAD), the same bytes: $(sha256sum <"$one" | cut -c1-16)… $(basename "$one")"
