#!/usr/bin/env bash
# The Python package as Python users install it: the wheel installed into a
# fresh virtual environment (which sees Debian's numpy, so nothing is
# downloaded) and imported by its name; the source distribution builds the
# same wheel byte for byte; the Debian package passes lintian, installs with
# apt, its module imported by Debian's python3, and purging it leaves
# nothing under /usr. The package's pytest suite runs against both
# installations, beside the batch tool of the release build.
# Installs and removes the Debian package as root, or through sudo.
#
# Usage: tests/package/python.sh [RELEASE]
# RELEASE names the folder of a release that scripts/dist.sh made from this
# tree, whose files are tried as they are; without it they are built here.
set -euo pipefail
cd "$(dirname "$0")/../.."
source scripts/install-deps.sh
ensure_packages "${BUILD_PACKAGES[@]}" "${TEST_PACKAGES[@]}" "${PYTHON_PACKAGES[@]}"

fail() {
    echo "FAIL python: $*" >&2
    exit 1
}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

version=$(sed -n 's/^project(PipeHeadLoss VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
release=${1-}
if [ -z "$release" ]; then
    release=build/python-dist
    rm -rf "$release"
    scripts/python-dist.sh "$release" >/dev/null
    CMAKE_BUILD_PARALLEL_LEVEL=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)} \
        cmake --workflow --preset package-python >/dev/null
    cp build/package-python/python3-pipe-head-loss_*.deb "$release"/
fi
wheel=$(echo "$release"/pipe_head_loss-"$version"-*.whl)
sdist=$release/pipe_head_loss-$version.tar.gz
deb=$(echo "$release"/python3-pipe-head-loss_"$version"_*.deb)
for file in "$wheel" "$sdist" "$deb"; do [ -f "$file" ] || fail "no $file"; done

# The suite needs the batch tool and the generator of rows of a build.
cmake --preset release >/dev/null
cmake --build --preset release --target headloss make_rows >/dev/null
expected=$(awk -F'\t' '$1 == "reference" { print $5 }' tests/common/calculations.tsv)
tool=$PWD/build/release/tools/headloss
rows=$PWD/build/release/tests/calc/make_rows
suite=$PWD/tests/python
# The line a user would type, then the suite, with PYTHON in a folder that
# holds no package of the same name.
try_installed() {
    local python=$1 where=$2 printed
    printed=$(cd "$work" && "$python" -c \
        "import pipe_head_loss as p; print(p.head_loss('100', '100', '1000').text)") ||
        fail "$where: the import failed"
    [ "$printed" = "$expected" ] || fail "$where printed $printed, not $expected"
    (cd "$work" && env -u PYTHONPATH PYTHONDONTWRITEBYTECODE=1 HEADLOSS_TOOL="$tool" \
        HEADLOSS_MAKE_ROWS="$rows" "$python" -m pytest -q -p no:cacheprovider "$suite") \
        >"$work/pytest.log" 2>&1 || { tail -n 30 "$work/pytest.log"; fail "$where: its tests failed"; }
    echo "ok   python: $where: $(tail -n 1 "$work/pytest.log")"
}

python3_venv() {
    /usr/bin/python3 -m venv --system-site-packages "$work/venv"
    "$work/venv/bin/pip" install --quiet --no-index --no-cache-dir "$wheel" ||
        fail "pip could not install $wheel"
}
python3_venv
try_installed "$work/venv/bin/python" "the wheel in a virtual environment"

# The source distribution holds all the wheel is built of, the time of its
# files included.
epoch=$(tar --extract --gzip --to-stdout --file="$sdist" "pipe_head_loss-$version/cmake/commit-time")
SOURCE_DATE_EPOCH=$epoch /usr/bin/python3 -m pip wheel --quiet \
    --no-build-isolation --no-deps --no-index --no-cache-dir --wheel-dir "$work/again" "$sdist" \
    >"$work/sdist.log" 2>&1 || { tail -n 30 "$work/sdist.log"; fail "the source distribution does not build"; }
cmp "$wheel" "$work/again/$(basename "$wheel")" ||
    fail "the source distribution builds another wheel than $wheel"
echo "ok   python: the source distribution builds the same wheel"

lintian --fail-on error "$deb" 2> >(grep -v "root privileges" >&2)
as_root env DEBIAN_FRONTEND=noninteractive apt-get "${APT_LOCK_WAIT[@]}" install -y -qq \
    --no-install-recommends "$(realpath "$deb")" >/dev/null
trap 'as_root apt-get purge -y -qq python3-pipe-head-loss >/dev/null; rm -rf "$work"' EXIT
try_installed /usr/bin/python3 "the Debian package"
as_root apt-get "${APT_LOCK_WAIT[@]}" purge -y -qq python3-pipe-head-loss >/dev/null
trap 'rm -rf "$work"' EXIT
left=$(find /usr/lib/python3/dist-packages -maxdepth 1 -name 'pipe_head_loss*')
[ -z "$left" ] || fail "purging left $left"
echo "ok   python: the Debian package installed, imported and purged"
