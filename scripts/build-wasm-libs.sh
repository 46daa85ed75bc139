#!/usr/bin/env bash
# Builds GMP and MPFR for WebAssembly from Debian's own source packages, the
# same versions as this machine's, with Debian's emscripten: portable C, no
# assembly, static libraries. WebAssembly has no x87, so the web build
# computes with MPFR.
#
# The result is a cache outside the clone, named by the source versions and
# the options below, and is built only when it is missing; the link
# wasm-libs beside it names the one that the web preset uses. Prints the
# folder on its last line. Installs what it needs on Debian 12 first.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/install-deps.sh
source scripts/build-cache.sh
ensure_packages "${WEB_PACKAGES[@]}"
# emscripten runs on Debian's Python and its JavaScript optimiser finds
# Debian's Node modules, whatever comes first on the PATH.
export EMSDK_PYTHON=/usr/bin/python3 NODE_PATH=/usr/share/nodejs

# The source packages of this machine's own libraries, as name=version.
source_of() {
    dpkg-query -W -f='${source:Package}=${source:Version}' "$1:$(dpkg --print-architecture)"
}
gmp=$(source_of libgmp-dev)
mpfr=$(source_of libmpfr-dev)
options=(--host=none --disable-assembly --enable-static --disable-shared)
# Optimised for size: they are nearly half of the module, the bulk of the
# page's first download; -O2 made the module 9 % larger with brotli for 4 %
# less time per calculation (docs/benchmarks.md).
cflags="-Os"
# configure links its test programs, each through emcc's optimisers at -Os
# unless told otherwise: at -O0 the two scripts take a third less CPU. Nothing
# is linked into the static libraries, whose bytes stay the same.
configure_ldflags="-O0"
# emscripten with the LLVM, Binaryen and Node.js it runs, and the tools that
# regenerate GMP's configure script.
tools=$(package_versions emscripten clang-14 lld-14 llvm-14 binaryen nodejs \
    autoconf automake libtool)
# make compiles each file with emscripten's clang itself, given the flags
# emcc would give it (emcc --cflags): emcc is a Python program that starts
# clang, and took longer to start than clang took for most of these files.
# The objects are the same bytes; configure still tries emcc as it is.
compiler="$(em-config LLVM_ROOT)/clang $(emcc $cflags --cflags)"
key=$(printf '%s\n' "${options[@]}" "$cflags" "$configure_ldflags" "$compiler" "$tools" |
    sha256sum | cut -c1-12)
cache=$(build_cache_folder)
prefix=$cache/$(echo "$gmp-$mpfr" | tr =: --)-wasm32-emscripten-$key
use() {
    ln -sfn "$(basename "$prefix")" "$cache/wasm-libs"
    echo "$prefix"
}
if [ -f "$prefix/lib/libmpfr.a" ] && [ -f "$prefix/lib/libgmp.a" ]; then
    use
    exit 0
fi

ensure_source_entries
mkdir -p "$cache"
# One build at a time per cache: a second run waits for the first, then
# finds its result.
exec 9>"$cache/wasm-libs.lock"
flock 9
if [ -f "$prefix/lib/libmpfr.a" ] && [ -f "$prefix/lib/libgmp.a" ]; then
    use
    exit 0
fi

work=$cache/wasm-libs-build
rm -rf "$work" "$prefix.partial"
mkdir -p "$work"
(cd "$work" && apt-get source -qq "$gmp" "$mpfr" >/dev/null)

started=$SECONDS
# Configures, builds and installs one library into the partial prefix.
build() {
    local source_dir=$1
    shift
    (cd "$source_dir" &&
        CFLAGS=$cflags LDFLAGS=$configure_ldflags nice -n 19 emconfigure ./configure "${options[@]}" \
            --prefix="$prefix.partial" "$@" >/dev/null &&
        nice -n 19 emmake make -j "$(nproc)" CC="$compiler" >/dev/null &&
        emmake make install >/dev/null)
}
gmp_source=$(find "$work" -mindepth 1 -maxdepth 1 -type d -name 'gmp-*')
# Debian drops the manual from GMP's source and from configure.ac, but not
# from the shipped configure script: regenerate it, as Debian's build does.
(cd "$gmp_source" && autoreconf -fi >/dev/null 2>&1)
build "$gmp_source"
build "$(find "$work" -mindepth 1 -maxdepth 1 -type d -name 'mpfr4-*')" \
    --with-gmp="$prefix.partial"
keep_sources "$work" "$prefix.partial"
echo "$tools" >"$prefix.partial/tools.txt"
mv "$prefix.partial" "$prefix"
rm -rf "$work"
report_build "GMP and MPFR for WebAssembly" "$started"
use
