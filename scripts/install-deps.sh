# Installs the Debian packages a step needs, only when some are missing.
# Sourced by run.sh and test.sh.

as_root() {
    if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

# The program: compiler, build system, Qt 6 Widgets, a font for the Chinese
# captions; help2man for the manual pages, rsvg-convert for the icons, and
# dpkg-shlibdeps and file for the Debian package's dependencies; ccache, so
# that a build compiles only what changed since the last (scripts/compiler-cache).
BUILD_PACKAGES=(g++ cmake make qt6-base-dev libgl-dev fonts-wqy-microhei help2man librsvg2-bin
                dpkg-dev file libmpfr-dev ccache)

# The tests: a real X server with a window manager, the accessibility bus to
# read the window, locales with other decimal separators, clang for fuzzing
# and llvm-symbolizer for readable reports of its findings, Python's csv
# module to read the batch tool's tables back, and the validators of the
# desktop entry, the AppStream metadata and the package; git to build the
# last commit again elsewhere and diffoscope to show where two builds differ;
# weston to show the installed window in a Wayland session, and PIL to read
# the screen there; the Orca screen reader to speak the window.
TEST_PACKAGES=(xvfb xauth openbox xdotool x11-utils dbus at-spi2-core python3-pyatspi orca locales
               clang libclang-rt-14-dev llvm python3 desktop-file-utils appstream lintian
               git diffoscope weston python3-pil)

# 64-bit ARM Linux, cross-built and run here under qemu-user: MPFR, and Qt 6
# Widgets with the OpenGL headers it names, for arm64 through multiarch
# (after ensure_architecture arm64), beside this machine's own.
ARM64_PACKAGES=(g++-aarch64-linux-gnu qemu-user libmpfr-dev:arm64 qt6-base-dev:arm64 libgl-dev:arm64)

# The cross builds and what runs them here: 64-bit ARM Linux, and 64-bit
# Windows under Wine.
CROSS_PACKAGES=("${ARM64_PACKAGES[@]}" g++-mingw-w64-x86-64-posix wine64)

# Building for Windows: the MinGW-w64 compilers; Ninja and Perl to build Qt
# from Debian's source package (scripts/build-qt-windows.sh), dpkg-dev to
# unpack it; icotool, Pillow and rsvg-convert for the icons; NSIS's makensis
# for the installer, Info-ZIP's zip and advzip to pack the ZIP in a fixed
# order and tight, and osslsigncode to sign the programs and the installer
# when a code-signing key is given.
WINDOWS_PACKAGES=(g++-mingw-w64-x86-64-posix ninja-build perl dpkg-dev icoutils python3-pil
                  librsvg2-bin nsis zip advancecomp osslsigncode)

# Trying the Windows programs: Wine, in a real X server with a window manager
# for the window, with Wine's own fonts beside the Chinese one; xdotool for
# the keys and xclip to read what was copied; unzip and Python to read the
# ZIP, the shortcuts and the screen back; openssl for a throwaway
# certificate authority and code-signing key to sign a release with.
WINDOWS_TEST_PACKAGES=(wine64 xvfb xauth openbox xdotool x11-utils xclip fonts-wine
                       fonts-wqy-microhei unzip python3 python3-pil openssl)

# The web page: Debian's emscripten (its clang, lld, binaryen and Node) for
# the WebAssembly build, and autoconf, automake and libtool to regenerate
# GMP's configure script (scripts/build-wasm-libs.sh) from the source that
# dpkg-dev unpacks; Python to read the window's design into the page's
# build, rsvg-convert for its icons, Info-ZIP's zip and advzip for its ZIP.
WEB_PACKAGES=(emscripten autoconf automake libtool dpkg-dev make cmake libmpfr-dev python3
              librsvg2-bin zip advancecomp)

# Trying the page: Debian's Chromium driven through Selenium, Firefox through
# WebDriver BiDi over Debian's websocket client, WebKit (WebKitGTK's
# MiniBrowser) through its WebDriver on an X server, with the Chinese font;
# Pillow to cut its screenshot, brotli to measure the transfer as a web
# server would compress it.
WEB_TEST_PACKAGES=(chromium chromium-driver python3-selenium fonts-wqy-microhei python3-pil brotli
                   firefox-esr python3-websocket webkit2gtk-driver xvfb)
# npm installs the audits' pinned packages (axe-core, Lighthouse) with
# npm ci; a Node.js that ships its own npm needs no other.
command -v npm >/dev/null || WEB_TEST_PACKAGES+=(npm)

# The Python package: built with Debian's pybind11 and scikit-build (which
# drives CMake), as a wheel with pip and wheel, tried with pytest, numpy and
# pandas in a virtual environment that sees Debian's own modules.
PYTHON_PACKAGES=(python3-dev pybind11-dev python3-pybind11 python3-skbuild python3-numpy
                 python3-pandas python3-pytest python3-pip python3-wheel python3-venv)

# Making a release (scripts/dist.sh): git to archive the commit, osslsigncode
# to sign the Windows files and gpg to sign SHA256SUMS, openssl to make the
# tests' throwaway signing authority, unzip to read the packages back.
RELEASE_PACKAGES=(git osslsigncode gpg openssl unzip)

# Lets apt fetch Debian's source packages: a deb-src entry beside each of
# Debian's own deb entries, once, in whichever form the machine keeps them:
# deb822 stanzas in sources.list.d/*.sources, or one-line entries in
# sources.list.
DEBIAN_ENTRY='debian\.org|debian-archive-keyring'
ensure_source_entries() {
    local list=/etc/apt/sources.list added=/etc/apt/sources.list.d/debian-src
    local deb822=() file entries
    for file in /etc/apt/sources.list.d/*.sources; do
        [ -f "$file" ] && deb822+=("$file")
    done
    grep -qs '^Types:.*deb-src' "${deb822[@]}" /dev/null && return 0
    grep -qs '^deb-src ' "$list" /etc/apt/sources.list.d/*.list && return 0
    entries=$(awk -v entry="$DEBIAN_ENTRY" 'BEGIN { RS = ""; ORS = "\n\n" }
        $0 ~ entry && /(^|\n)Types: deb\n/ { sub(/Types: deb\n/, "Types: deb-src\n"); print }' \
        "${deb822[@]}" /dev/null)
    if [ -n "$entries" ]; then as_root tee "$added.sources" <<<"$entries" >/dev/null; fi
    entries=$(grep -Es "^deb .*($DEBIAN_ENTRY)" "$list" | sed 's/^deb /deb-src /' || true)
    if [ -n "$entries" ]; then as_root tee "$added.list" <<<"$entries" >/dev/null; fi
    as_root apt-get "${APT_LOCK_WAIT[@]}" update -qq
}

# Another apt on the same machine holds the lock for a while: wait for it.
APT_LOCK_WAIT=(-o DPkg::Lock::Timeout=900)

# Lets apt install packages of another architecture beside this machine's.
ensure_architecture() {
    dpkg --print-foreign-architectures | grep -qx "$1" && return 0
    as_root dpkg --add-architecture "$1"
    as_root apt-get "${APT_LOCK_WAIT[@]}" update -qq
}

ensure_packages() {
    local missing=()
    for package in "$@"; do
        dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "ok installed" ||
            missing+=("$package")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "Installing: ${missing[*]}"
    as_root apt-get "${APT_LOCK_WAIT[@]}" update -qq
    as_root env DEBIAN_FRONTEND=noninteractive apt-get "${APT_LOCK_WAIT[@]}" install -y -qq \
        --no-install-recommends "${missing[@]}"
}

# Locales whose decimal separators the tests need: a comma, and one of more
# than one byte.
ensure_locales() {
    for name in de_DE ps_AF; do
        locale -a | grep -qx "${name}.utf8" || as_root localedef -i "$name" -f UTF-8 "${name}.UTF-8"
    done
}
