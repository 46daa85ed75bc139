#!/usr/bin/env bash
# Builds Qt 6 (qtbase) for 64-bit Windows from Debian's own source package,
# the same version as this machine's Qt, with Debian's MinGW-w64 compilers
# and this machine's Qt tools (moc, rcc, uic), as static libraries that the
# programs link into themselves. Only what the window and its tests use:
# Core, Gui, Widgets, Test, the windows and offscreen platform plugins and
# the classic Windows style, without the widgets, dialogs, formats and models
# they never show. Beside them, in share/notices, the licence texts of Qt and
# of the third-party code its build put into the programs
# (scripts/qt-notices.py).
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

# The build's options; changing any of them, or the version of any tool
# below, makes a new cache.
options=(
    -G Ninja
    -DCMAKE_BUILD_TYPE=Release
    # Smaller programs for a smaller download; the program's speed is its own
    # code.
    -DFEATURE_optimize_size=ON
    # Static libraries, linked into each program: one file that runs with
    # nothing beside it. Static Qt compiles every function into a section of
    # its own, so that the linker keeps only what the program calls.
    -DBUILD_SHARED_LIBS=OFF
    # Qt's paths (plugins, translations) relative to the program's folder,
    # as a shared Qt has them relative to its own: a static one otherwise
    # writes the folder it was built for into every program, which would then
    # differ with each build machine's cache folder and look for plugins
    # there, on whatever drive the program runs from.
    -DFEATURE_relocatable=ON
    -DQT_BUILD_EXAMPLES=OFF
    -DQT_BUILD_TESTS=OFF
    -DQT_HOST_PATH=/usr
    -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake
    # Modules the programs never load.
    -DFEATURE_network=OFF -DFEATURE_sql=OFF -DFEATURE_dbus=OFF
    -DFEATURE_printsupport=OFF -DFEATURE_concurrent=OFF -DFEATURE_xml=OFF
    -DINPUT_opengl=no -DFEATURE_vulkan=OFF -DFEATURE_jpeg=OFF -DFEATURE_zstd=OFF
    # Widgets, dialogs and styles the window and its message boxes never
    # show; the classic Windows style stays. (The main window's tool bars and
    # menu bars stay too, drag and drop with the XPM images it needs,
    # animation and the item views' base: Qt 6.4.2's Widgets cannot be built
    # without them.)
    -DFEATURE_style_fusion=OFF -DFEATURE_style_windowsvista=OFF
    -DFEATURE_style_stylesheet=OFF
    -DFEATURE_graphicsview=OFF -DFEATURE_graphicseffect=OFF -DFEATURE_mdiarea=OFF
    -DFEATURE_dockwidget=OFF -DFEATURE_statusbar=OFF -DFEATURE_tabwidget=OFF
    -DFEATURE_tabbar=OFF -DFEATURE_toolbox=OFF -DFEATURE_splitter=OFF
    -DFEATURE_listview=OFF -DFEATURE_treeview=OFF -DFEATURE_tableview=OFF
    -DFEATURE_columnview=OFF -DFEATURE_completer=OFF -DFEATURE_combobox=OFF
    -DFEATURE_fontcombobox=OFF -DFEATURE_spinbox=OFF -DFEATURE_datetimeedit=OFF
    -DFEATURE_calendarwidget=OFF -DFEATURE_dial=OFF -DFEATURE_lcdnumber=OFF
    -DFEATURE_progressbar=OFF -DFEATURE_keysequenceedit=OFF
    -DFEATURE_commandlinkbutton=OFF -DFEATURE_textedit=OFF
    -DFEATURE_textbrowser=OFF -DFEATURE_syntaxhighlighter=OFF
    -DFEATURE_splashscreen=OFF -DFEATURE_scroller=OFF
    -DFEATURE_whatsthis=OFF -DFEATURE_undocommand=OFF
    -DFEATURE_colordialog=OFF -DFEATURE_filedialog=OFF -DFEATURE_fontdialog=OFF
    -DFEATURE_wizard=OFF -DFEATURE_progressdialog=OFF -DFEATURE_inputdialog=OFF
    -DFEATURE_errormessage=OFF -DFEATURE_systemtrayicon=OFF
    # Images, documents and models no window of the program reads or writes.
    -DFEATURE_movie=OFF -DFEATURE_imageformat_bmp=OFF -DFEATURE_imageformat_ppm=OFF
    -DFEATURE_imageformat_xbm=OFF -DFEATURE_gif=OFF -DFEATURE_ico=OFF
    -DFEATURE_image_heuristic_mask=OFF -DFEATURE_picture=OFF
    -DFEATURE_pdf=OFF -DFEATURE_textodfwriter=OFF
    -DFEATURE_textmarkdownreader=OFF -DFEATURE_textmarkdownwriter=OFF
    -DFEATURE_desktopservices=OFF -DFEATURE_standarditemmodel=OFF
    -DFEATURE_filesystemmodel=OFF -DFEATURE_proxymodel=OFF
    -DFEATURE_stringlistmodel=OFF -DFEATURE_mimetype=OFF
    -DFEATURE_sharedmemory=OFF
    -DFEATURE_systemsemaphore=OFF -DFEATURE_filesystemwatcher=OFF
    -DFEATURE_xmlstream=OFF
    -DFEATURE_jalalicalendar=OFF -DFEATURE_islamiccivilcalendar=OFF
    -DFEATURE_gestures=OFF -DFEATURE_texthtmlparser=OFF -DFEATURE_cssparser=OFF
    # HarfBuzz stays: without its shaping "m3/h" is drawn a pixel narrower.
    # The window paints a few rectangles and lines of text: the baseline
    # SSE2 code paints them, without copies for every newer instruction set
    # or for 64-bit and floating-point colour.
    -DFEATURE_ssse3=OFF -DFEATURE_sse4_1=OFF -DFEATURE_sse4_2=OFF
    -DFEATURE_avx=OFF -DFEATURE_avx2=OFF -DFEATURE_avx512f=OFF
    -DFEATURE_raster_64bit=OFF -DFEATURE_raster_fp=OFF
    -DFEATURE_sha3_fast=OFF
    # The windows plugin draws with GDI and DirectWrite (and is built
    # without FreeType: qt-windows-patches); FreeType is there for the
    # offscreen plugin of the tests, which Qt builds only with it.
    -DFEATURE_freetype=ON
    # Debian's source has no Wintab, and MinGW no wintab.h.
    -DFEATURE_tabletevent=OFF
    # The windows plugin's DirectWrite font database is built only with
    # direct2d, so that stays on; its 1.1 interfaces are not needed.
    -DFEATURE_direct2d1_1=OFF
    # The bundled third-party libraries, built into the programs.
    -DFEATURE_system_zlib=OFF -DFEATURE_system_pcre2=OFF
    -DFEATURE_system_doubleconversion=OFF -DFEATURE_system_harfbuzz=OFF
    -DFEATURE_system_png=OFF -DFEATURE_system_freetype=OFF
)
# The compilers, binutils, MinGW-w64's headers and libraries, and the host's
# Qt tools and build tools.
tools=$(package_versions g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix \
    gcc-mingw-w64-x86-64-posix-runtime gcc-mingw-w64-base binutils-mingw-w64-x86-64 \
    mingw-w64-x86-64-dev mingw-w64-common qt6-base-dev-tools cmake ninja-build)
# Changes to Debian's source, each saying why; applied in the order of
# their names.
patches=(scripts/qt-windows-patches/*.patch)
key=$( (printf '%s\n' "${options[@]}" "$tools"; cat "${patches[@]}") | sha256sum | cut -c1-12)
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
for patch in "${patches[@]}"; do
    patch -d "$source_dir" -p1 --forward --quiet <"$patch"
done

started=$SECONDS
# At the lowest priority: the build is long and the machine is shared.
nice -n 19 cmake -S "$source_dir" -B "$work/build" "${options[@]}" \
    -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DHEADLOSS_QT_WINDOWS= \
    -DCMAKE_INSTALL_PREFIX="$prefix.partial" >/dev/null
nice -n 19 cmake --build "$work/build" -j "$(nproc)"
nice -n 19 cmake --install "$work/build" --strip >/dev/null
# What the programs link: the modules, the windows platform plugin and the
# libraries Qt bundles (its tests' Test and offscreen plugin are no part of
# them).
/usr/bin/python3 scripts/qt-notices.py "$source_dir" "$work/build" "$prefix.partial/share/notices" \
    Core Gui Widgets QWindowsIntegrationPlugin BundledZLIB BundledHarfbuzz BundledFreetype \
    BundledLibpng BundledPcre2
keep_sources "$work" "$prefix.partial"
cp -t "$prefix.partial/source" "${patches[@]}"
# Where the build's time went, for the next trim: seconds per step (named by
# its first output), the longest first.
awk -F '\t' '!/^#/ && !seen[$1 " " $2]++ { printf "%8.1f %s\n", ($2 - $1) / 1000, $4 }' \
    "$work/build/.ninja_log" |
    sort -rn >"$prefix.partial/build-times.txt"
echo "$tools" >"$prefix.partial/tools.txt"
# Qt records its install prefix nowhere (relocatable): the tree moves freely.
mv "$prefix.partial" "$prefix"
rm -rf "$work"
report_build "Qt for Windows" "$started"
use
