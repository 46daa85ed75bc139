# The folder outside the clone where what Debian lacks is built once per
# machine (Qt for Windows, GMP and MPFR for WebAssembly), as every script
# names it; cmake/BuildCache.cmake names the same one. An empty
# XDG_CACHE_HOME counts as unset, as the XDG base directory rules say.
# Sourced by the scripts that build or use the caches.
build_cache_folder() {
    echo "${XDG_CACHE_HOME:-$HOME/.cache}/pipe-head-loss"
}

# The exact Debian versions of the installed packages NAME..., a
# "package:architecture version" line each. What makes a cache's bytes is
# part of its key, so that another version of any of them builds the cache
# again, and is kept in the cache as tools.txt for the releases' build
# records.
package_versions() {
    dpkg-query -W -f='${Package}:${Architecture} ${Version}\n' "$@" | LC_ALL=C sort
}

# Keeps in FOLDER/source the source packages that apt-get source fetched
# into WORK (each .dsc with its tarballs), which a release conveys beside
# the programs that link the libraries built from them.
keep_sources() {
    local work=$1 folder=$2
    mkdir -p "$folder/source"
    find "$work" -mindepth 1 -maxdepth 1 -type f -exec cp -t "$folder/source" {} +
}

# Says that WHAT was built in the time since SECONDS was STARTED, with the
# CPU time of everything the calling script ran, from its shell's own
# account: read in that shell, as a subshell would count only its own.
report_build() {
    local what=$1 started=$2 file
    file=$(mktemp)
    times >"$file"
    echo "$what built in $(((SECONDS - started) / 60)) min $(((SECONDS - started) % 60)) s" \
        "($(awk 'NR == 2 { print $1 " user, " $2 " system" }' "$file") CPU time)" >&2
    rm "$file"
}
