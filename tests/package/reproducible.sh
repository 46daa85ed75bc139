#!/usr/bin/env bash
# Every file of a release is the same bytes however it is built: the release
# in build/dist (tests/package/release.sh) is made again from a new clone of
# its commit, in a folder of another path and depth, under another umask, in
# another time zone and later. Each file must be byte for byte the same as
# the first build's; where one is not, diffoscope shows what differs.
set -euo pipefail
cd "$(dirname "$0")/../.."
source scripts/install-deps.sh
ensure_packages "${TEST_PACKAGES[@]}" "${RELEASE_PACKAGES[@]}"

fail() {
    echo "FAIL $*" >&2
    exit 1
}

source tests/package/release.sh
first=$(release_folder)
commit=$(git rev-parse HEAD)

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
clone=$scratch/another/folder/for/the/second/build
mkdir -p "$(dirname "$clone")"
git clone --quiet --no-local --no-hardlinks "$PWD" "$clone"
git -C "$clone" checkout --quiet "$commit"
mask=077
[ "$(umask)" != 0077 ] || mask=022
(
    umask "$mask"
    cd "$clone"
    TZ=Asia/Kolkata scripts/dist.sh >"$scratch/dist.log" 2>&1
) || { tail -n 40 "$scratch/dist.log"; fail "the second build of the release failed"; }
second=$clone/build/dist

differing=()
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
