# Installs the Debian packages a step needs, only when some are missing.
# Sourced by run.sh and test.sh.

as_root() {
    if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

# The program: compiler, build system, Qt 6 Widgets, a font for the Chinese
# captions.
BUILD_PACKAGES=(g++ cmake make qt6-base-dev libgl-dev fonts-wqy-microhei)

# The tests: a real X server with a window manager, the accessibility bus to
# read the window, locales with other decimal separators, clang for fuzzing
# and llvm-symbolizer for readable reports of its findings, Python's csv
# module to read the batch tool's tables back.
TEST_PACKAGES=(xvfb xauth openbox xdotool x11-utils dbus at-spi2-core python3-pyatspi locales
               clang libclang-rt-14-dev llvm python3)

ensure_packages() {
    local missing=()
    for package in "$@"; do
        dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "ok installed" ||
            missing+=("$package")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "Installing: ${missing[*]}"
    as_root apt-get update -qq
    as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends \
        "${missing[@]}"
}

# Locales whose decimal separators the tests need: a comma, and one of more
# than one byte.
ensure_locales() {
    for name in de_DE ps_AF; do
        locale -a | grep -qx "${name}.utf8" || as_root localedef -i "$name" -f UTF-8 "${name}.UTF-8"
    done
}
