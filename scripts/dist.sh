#!/usr/bin/env bash
# Makes a release of the checked-out commit: every package, each with its
# package preset's workflow, into one folder with the source archive of the
# commit, the source packages of the libraries linked statically into the
# Windows programs and the page, a record of the build and SHA256SUMS. Given
# a code-signing key, the Windows programs, the uninstaller and the
# installer are signed (cmake/SignWindows.cmake); given an OpenPGP key,
# SHA256SUMS is.
set -euo pipefail
cd "$(dirname "$0")/.."
# One order for everything sorted, whatever the builder's locale.
export LC_ALL=C.UTF-8

usage() {
    cat <<'EOF'
Usage: scripts/dist.sh [--output FOLDER] [--from RELEASE] | --check
Builds a release of the checked-out commit into FOLDER (build/dist):
the Debian packages for amd64 and arm64, the Windows installer and ZIP,
the web page's ZIP, the npm package's tarball, the Python package's wheel,
source distribution and Debian package, the source archive, the Debian
source packages of the libraries linked statically (sources/), the build
record (.buildinfo: the commit and every tool's version) and SHA256SUMS.
--from RELEASE  takes every file but the Windows installer and ZIP from
                RELEASE, a release of the same commit made by this tree,
                and packs only those two again: to sign a release already
                made, since signing changes nothing else.
--check         only says whether the tree and the version allow a release.

The tree must hold no uncommitted change, and the project's version must be
the newest entry's of data/changelog.

Signing the Windows files (Authenticode, SHA-256), when the variables are set:
  HEADLOSS_SIGN_PKCS12         the code-signing certificate and key (PKCS#12)
  HEADLOSS_SIGN_PASSWORD_FILE  a file holding its password
  HEADLOSS_SIGN_TIMESTAMP_URL  a time-stamp server (optional)
Signing SHA256SUMS (SHA256SUMS.asc, a detached OpenPGP signature):
  HEADLOSS_SIGN_OPENPGP        the signing key's fingerprint, in gpg's keyring
EOF
}

output=build/dist
from=
check_only=false
while [ $# -gt 0 ]; do
    case $1 in
        --output) output=${2:?--output needs a folder}; shift 2 ;;
        --output=*) output=${1#--output=}; shift ;;
        --from) from=${2:?--from needs a release}; shift 2 ;;
        --from=*) from=${1#--from=}; shift ;;
        --check) check_only=true; shift ;;
        --help) usage; exit 0 ;;
        *) usage >&2; exit 2 ;;
    esac
done

refuse() {
    echo "dist: $*" >&2
    exit 1
}

# A release is a commit: what is not committed would be neither in the
# source archive nor built again by anyone.
git rev-parse --is-inside-work-tree >/dev/null 2>&1 ||
    refuse "not a git checkout: a release is made from a commit of a clone of the repository"
changes=$(git status --porcelain)
[ -z "$changes" ] || refuse "the tree has changes that are not committed; commit or stash them first:
$changes"

source scripts/install-deps.sh
source scripts/build-cache.sh
ensure_architecture arm64
ensure_packages "${BUILD_PACKAGES[@]}" "${ARM64_PACKAGES[@]}" "${WINDOWS_PACKAGES[@]}" \
    "${WEB_PACKAGES[@]}" "${PYTHON_PACKAGES[@]}" "${RELEASE_PACKAGES[@]}"
ensure_source_entries

version=$(sed -n 's/^project(PipeHeadLoss VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
newest=$(dpkg-parsechangelog --file data/changelog --show-field Version)
[ "$version" = "$newest" ] ||
    refuse "the project's version is $version, but data/changelog's newest entry is $newest"
! $check_only || exit 0

# The release replaces an earlier one in its folder, and nothing else.
[ ! -e "$output" ] || [ -f "$output/SHA256SUMS" ] || [ -z "$(ls -A "$output")" ] ||
    refuse "$output holds files, but no release: name a new or empty folder"

if [ -n "${HEADLOSS_SIGN_PKCS12:-}" ]; then
    echo "dist: signing the Windows files with $HEADLOSS_SIGN_PKCS12"
else
    echo "dist: no signing key (HEADLOSS_SIGN_PKCS12): the Windows files are unsigned"
fi

# What Debian lacks, from the caches (built when missing).
scripts/build-wasm-libs.sh
scripts/build-qt-windows.sh

# The packages whose files make the release's bytes, beside the caches':
# the compilers, their libraries and binutils for amd64 and arm64, the build
# tools, Qt and MPFR for both, and what makes the manual pages, the icons
# and the packages.
RECORDED_PACKAGES=(g++-12 gcc-12 cpp-12 libstdc++-12-dev libgcc-12-dev libc6-dev linux-libc-dev
                   binutils binutils-x86-64-linux-gnu g++-12-aarch64-linux-gnu
                   gcc-12-aarch64-linux-gnu binutils-aarch64-linux-gnu libc6-dev-arm64-cross
                   libstdc++-12-dev-arm64-cross cmake make ninja-build qt6-base-dev
                   qt6-base-dev-tools libqt6core6 libqt6gui6 libqt6widgets6 libmpfr-dev libgmp-dev
                   python3 python3.11 python3-pil python3-dev python3.11-dev pybind11-dev
                   python3-skbuild python3-setuptools python3-wheel python3-pip help2man librsvg2-bin icoutils file dpkg dpkg-dev
                   nsis zip advancecomp osslsigncode git gzip tar)

# The record of the build, in the manner of Debian's .buildinfo: the commit,
# its time, and the exact Debian version of every package whose files make
# the release's bytes, with the caches' own (scripts/build-cache.sh).
build_record() {
    local cache dsc
    cache=$(build_cache_folder)
    echo "Source: $name"
    echo "Version: $version"
    echo "Commit: $commit"
    echo "Source-Date-Epoch: $SOURCE_DATE_EPOCH"
    echo "Build-Architecture: $(dpkg --print-architecture)"
    echo "Built-Source-Packages:"
    # A signed .dsc's signature may carry a Version of its own, after the fields.
    for dsc in "$cache"/{qt-windows,wasm-libs}/source/*.dsc; do
        awk '/^Source: / && !s { s = $2 } /^Version: / && !v { v = $2 }
             END { print " " s " (= " v ")" }' "$dsc"
    done
    echo "Installed-Build-Depends:"
    { package_versions "${RECORDED_PACKAGES[@]}"; cat "$cache"/{qt-windows,wasm-libs}/tools.txt; } |
        sort -u | sed 's/^\(\S*\) \(.*\)$/ \1 (= \2)/'
}

# Every time stamp in every package is the commit's.
SOURCE_DATE_EPOCH=$(git log -1 --format=%ct)
export SOURCE_DATE_EPOCH

name=pipe-head-loss
commit=$(git rev-parse HEAD)
windows=("$name-$version"-win64.exe "$name-$version"-win64.zip)
# The Python package: its Debian package, its source distribution, and
# (named by the Python it is for) its wheel.
python=(python3-"${name}_${version}_$(dpkg --print-architecture)".deb "${name//-/_}-$version".tar.gz)
wheels="${name//-/_}-$version-*.whl"
others=("${name}_${version}"_amd64.deb "${name}_${version}"_arm64.deb "$name-$version"-web.zip
        "$name-$version".buildinfo sources "${python[@]}")

# Each package from a fresh configuration of its preset, so that nothing
# set by hand in a build folder goes into a release; with --from, only the
# Windows pair, from the folder that packed the release named there.
presets=(package package-arm64 package-windows package-web package-python)
fresh=--fresh
if [ -n "$from" ]; then
    [ -f "$from/SHA256SUMS" ] || refuse "$from holds no release"
    made_of=$(gzip -dc "$from/$name-$version.tar.gz" 2>/dev/null | git get-tar-commit-id || true)
    [ "$made_of" = "$commit" ] || refuse "$from is not a release of $(git rev-parse --short HEAD)"
    (cd "$from" && sha256sum --check --quiet SHA256SUMS) || refuse "$from is not whole"
    presets=(package-windows)
    fresh=
fi

# One release at a time from one tree: a second waits for the first.
mkdir -p build
exec 8>build/dist.lock
flock 8
for preset in "${presets[@]}"; do
    log=build/$preset.dist.log
    CMAKE_BUILD_PARALLEL_LEVEL=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)} \
        cmake --workflow --preset "$preset" $fresh >"$log" 2>&1 ||
        { tail -n 40 "$log" >&2; refuse "the $preset workflow failed (the whole log: $log)"; }
done

# Gathered beside the folder, which takes the whole release or none of it.
partial=$output.partial
rm -rf "$partial"
mkdir -p "$partial"
cp "${windows[@]/#/build/package-windows/}" "$partial"/
if [ -n "$from" ]; then
    cp -r "${others[@]/#/$from/}" "$from"/$wheels "$partial"/
else
    cp build/package/"${others[0]}" build/package-arm64/"${others[1]}" \
       build/package-web/"${others[2]}" build/package-python/"${python[0]}" "$partial"/
    build_record >"$partial/${others[3]}"
    scripts/python-dist.sh "$partial" >/dev/null
fi
git archive --format=tar.gz --prefix="$name-$version/" \
    --output="$partial/$name-$version.tar.gz" HEAD

# The npm package (javascript/): pipe-head-loss-<version>.tgz, as npm packed
# it in the page's build
# (javascript/CMakeLists.txt, the same bytes on every build), carrying the
# notices of what its module links; the release's sources/ has their source.
npm_package() {
    local folder=$1 npm_version=$version
    # npm wants three numbers: the program's 1.0 is the package's 1.0.0.
    [[ ! $npm_version =~ ^[0-9]+\.[0-9]+$ ]] || npm_version+=.0
    local tarball=$name-$npm_version.tgz
    if [ -n "$from" ]; then
        cp "$from/$tarball" "$folder"/
    else
        cp build/package-web/javascript/"$tarball" "$folder"/
    fi
    scripts/check-notices.py build/package-web "$folder/$tarball"
}
npm_package "$partial"

# The packages that carry libraries in their programs carry their notices,
# and the release the source of each copyleft one, as it was built.
scripts/check-notices.py build/package-windows "$partial/$name-$version-win64.zip" "$partial/sources"
scripts/check-notices.py build/package-web "$partial/$name-$version-web.zip" "$partial/sources"
scripts/check-notices.py --release "$partial"

(cd "$partial" && find . -type f -printf '%P\n' | sort | xargs -d '\n' sha256sum --) >"$partial.sums"
mv "$partial.sums" "$partial/SHA256SUMS"
if [ -n "${HEADLOSS_SIGN_OPENPGP:-}" ]; then
    gpg --batch --quiet --local-user "$HEADLOSS_SIGN_OPENPGP" --armor --detach-sign \
        --output "$partial/SHA256SUMS.asc" "$partial/SHA256SUMS" ||
        refuse "gpg could not sign SHA256SUMS with $HEADLOSS_SIGN_OPENPGP"
fi
rm -rf "$output"
mv "$partial" "$output"
echo "dist: $name $version of $(git rev-parse --short HEAD) in $output:"
sed 's/^/  /' "$output/SHA256SUMS"
if [ -n "${HEADLOSS_SIGN_OPENPGP:-}" ]; then
    echo "dist: SHA256SUMS signed by $HEADLOSS_SIGN_OPENPGP in SHA256SUMS.asc"
else
    echo "dist: unsigned: no OpenPGP key (HEADLOSS_SIGN_OPENPGP) signed SHA256SUMS"
fi
