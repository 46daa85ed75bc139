#!/usr/bin/env bash
# Makes the Python package's source distribution and its wheel for this
# machine's Python into FOLDER: the sources are the project's own that the
# package is built from (the calculation, the CMake build, python/), as the
# tree holds them, with setup.py and pyproject.toml at their top; the wheel
# is built from them offline, with Debian's pip, scikit-build and pybind11.
# Every time stamp is SOURCE_DATE_EPOCH, or else the last commit's.
#
# Usage: scripts/python-dist.sh FOLDER
set -euo pipefail
cd "$(dirname "$0")/.."
output=${1:?usage: scripts/python-dist.sh FOLDER}
source scripts/install-deps.sh
ensure_packages "${BUILD_PACKAGES[@]}" "${PYTHON_PACKAGES[@]}"
# The same bytes under any locale and umask: the wheel keeps its files' modes.
export LC_ALL=C.UTF-8
umask 022
SOURCE_DATE_EPOCH=${SOURCE_DATE_EPOCH:-$(git log -1 --format=%ct)}
export SOURCE_DATE_EPOCH

version=$(sed -n 's/^project(PipeHeadLoss VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
name=pipe_head_loss-$version
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
tree=$work/$name
mkdir -p "$tree" "$output"

# The tracked files the package is built from, as the tree has them; the
# commit's time where the source archive would write it.
git ls-files -z -- CMakeLists.txt LICENSE calc cmake python |
    tar --create --null --files-from=- --mode='u+rwX,go=rX' |
    tar --extract --no-same-permissions --directory="$tree"
echo "$SOURCE_DATE_EPOCH" >"$tree/cmake/commit-time"
cp python/setup.py python/pyproject.toml "$tree"/

# pip's own messages go to a log; a failure shows its end.
log=$work/pip.log
/usr/bin/python3 -m pip wheel --no-build-isolation --no-deps --no-index --no-cache-dir \
    --wheel-dir "$work/wheel" "$tree" >"$log" 2>&1 || { tail -n 40 "$log" >&2; exit 1; }
rm -rf "$tree/_skbuild" "$tree"/*.egg-info

# The source distribution's metadata is the wheel's.
wheel=$(echo "$work"/wheel/"$name"-*.whl)
unzip -p "$wheel" "$name.dist-info/METADATA" >"$tree/PKG-INFO"
tar --create --sort=name --mtime="@$SOURCE_DATE_EPOCH" --owner=0 --group=0 --numeric-owner \
    --mode='u+rwX,go=rX' --format=gnu --directory="$work" "$name" |
    gzip -9n >"$output/$name.tar.gz"
cp "$wheel" "$output"/
echo "python-dist: $output/$name.tar.gz and $output/$(basename "$wheel")"
