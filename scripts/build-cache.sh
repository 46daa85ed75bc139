# The folder outside the clone where what Debian lacks is built once per
# machine (Qt for Windows, GMP and MPFR for WebAssembly), as every script
# names it; cmake/BuildCache.cmake names the same one. An empty
# XDG_CACHE_HOME counts as unset, as the XDG base directory rules say.
# Sourced by the scripts that build or use the caches.
build_cache_folder() {
    echo "${XDG_CACHE_HOME:-$HOME/.cache}/pipe-head-loss"
}
