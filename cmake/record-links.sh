#!/bin/sh
# Runs a link, the arguments after the first, whose linker names on its
# output each file it takes in (--trace), and keeps those names in the file
# the first argument names (cmake/Notices.cmake).
record=$1
shift
exec "$@" >"$record"
