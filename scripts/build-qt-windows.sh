#!/usr/bin/env bash
# Builds Qt 6 (qtbase) for 64-bit Windows from Debian's own source package,
# the same version as this machine's Qt, with Debian's MinGW-w64 compilers
# and this machine's Qt tools (moc, rcc, uic). Only what the window and its
# tests use: Core, Gui, Widgets, Test, the windows, offscreen and minimal
# platform plugins and the Windows styles.
#
# The result is a cache outside the clone, named by the source version and
# the options below, and is built only when it is missing; the link
# qt-windows beside it names the one that the windows-mingw preset uses.
# Prints the folder on its last line. Installs what it needs on Debian 12
# first.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/install-deps.sh
source scripts/build-cache.sh
ensure_packages "${BUILD_PACKAGES[@]}" "${WINDOWS_PACKAGES[@]}"

toolchain=$PWD/cmake/x86_64-w64-mingw32.cmake
# This machine's own Qt, whatever other architectures have theirs beside it.
version=$(dpkg-query -W -f='${Version}' "qt6-base-dev:$(dpkg --print-architecture)")

# The build's options; changing any of them, or the compiler, makes a new
# cache.
options=(
    -G Ninja
    -DCMAKE_BUILD_TYPE=Release
    # Smaller DLLs for a smaller download; the program's speed is its own code.
    -DFEATURE_optimize_size=ON
    -DBUILD_SHARED_LIBS=ON
    -DQT_BUILD_EXAMPLES=OFF
    -DQT_BUILD_TESTS=OFF
    -DQT_HOST_PATH=/usr
    -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake
    # Modules and features the program never loads.
    -DFEATURE_network=OFF -DFEATURE_sql=OFF -DFEATURE_dbus=OFF
    -DFEATURE_printsupport=OFF -DFEATURE_concurrent=OFF -DFEATURE_xml=OFF
    -DINPUT_opengl=no -DFEATURE_vulkan=OFF -DFEATURE_jpeg=OFF -DFEATURE_zstd=OFF
    -DFEATURE_pdf=OFF -DFEATURE_textmarkdownreader=OFF -DFEATURE_textmarkdownwriter=OFF
    # The windows plugin draws with GDI and DirectWrite; FreeType is there
    # for the offscreen plugin of the tests, which Qt builds only with it.
    -DFEATURE_freetype=ON
    # Debian's source has no Wintab, and MinGW no wintab.h.
    -DFEATURE_tabletevent=OFF
    # The windows plugin's DirectWrite font database is built only with
    # direct2d, so that stays on; its 1.1 interfaces are not needed.
    -DFEATURE_direct2d1_1=OFF
    # The bundled third-party libraries, built into the DLLs.
    -DFEATURE_system_zlib=OFF -DFEATURE_system_pcre2=OFF
    -DFEATURE_system_doubleconversion=OFF -DFEATURE_system_harfbuzz=OFF
    -DFEATURE_system_png=OFF -DFEATURE_system_freetype=OFF
)
compiler=$(x86_64-w64-mingw32-g++-posix --version | head -n 1)
key=$(printf '%s\n' "${options[@]}" "$compiler" | sha256sum | cut -c1-12)
cache=$(build_cache_folder)
prefix=$cache/qt-${version}-x86_64-w64-mingw32-$key
# Points the presets' link at this build.
use() {
    ln -sfn "$(basename "$prefix")" "$cache/qt-windows"
    echo "$prefix"
}
if [ -f "$prefix/lib/cmake/Qt6/qt.toolchain.cmake" ]; then
    use
    exit 0
fi

ensure_source_entries
mkdir -p "$cache"
# One build at a time per cache: a second run waits for the first, then
# finds its result.
exec 9>"$cache/qt-windows.lock"
flock 9
if [ -f "$prefix/lib/cmake/Qt6/qt.toolchain.cmake" ]; then
    use
    exit 0
fi

work=$cache/qt-windows-build
rm -rf "$work" "$prefix.partial"
mkdir -p "$work"
(cd "$work" && apt-get source -qq qt6-base="$version" >/dev/null)
source_dir=$(find "$work" -mindepth 1 -maxdepth 1 -type d -name 'qt6-base-*')

started=$SECONDS
# At the lowest priority: the build is long and the machine is shared.
nice -n 19 cmake -S "$source_dir" -B "$work/build" "${options[@]}" \
    -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DHEADLOSS_QT_WINDOWS= \
    -DCMAKE_INSTALL_PREFIX="$prefix.partial" >/dev/null
nice -n 19 cmake --build "$work/build" -j "$(nproc)"
nice -n 19 cmake --install "$work/build" --strip >/dev/null
# Qt records its install prefix nowhere that matters: the tree moves freely.
mv "$prefix.partial" "$prefix"
rm -rf "$work"
echo "Qt for Windows built in $(((SECONDS - started) / 60)) min $(((SECONDS - started) % 60)) s" >&2
use
