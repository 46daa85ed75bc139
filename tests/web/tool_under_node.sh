#!/usr/bin/env bash
# The batch tool as a Node program behaves as the native one at its edges:
# standard input and files, the numeric locale of the environment, messages
# on standard error, exit statuses, and a reader that leaves early.
# Usage: tool_under_node.sh NODE HEADLOSS_JS
set -uo pipefail
tool=("$@")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0

# expect WHAT STATUS STDOUT STDERR -- COMMAND...: runs COMMAND and compares
# its status and both streams byte for byte, line ends included.
expect() {
    local what=$1 status=$2 out=$3 err=$4
    shift 5
    local got_status=0
    "$@" >"$work/out" 2>"$work/err" || got_status=$?
    printf '%s' "$out" >"$work/expected-out"
    printf '%s' "$err" >"$work/expected-err"
    if [ "$got_status" != "$status" ] || ! cmp -s "$work/out" "$work/expected-out" ||
        ! cmp -s "$work/err" "$work/expected-err"; then
        printf 'FAIL %s: status %s, output %q, errors %q; expected %s, %q, %q\n' "$what" \
            "$got_status" "$(cat -A "$work/out")" "$(cat -A "$work/err")" "$status" "$out" "$err"
        failed=1
    else
        echo "ok   $what"
    fi
}

source "$(dirname "$0")/../common/reference.sh"
printf '%s\n' "$reference_row" >"$work/rows.tsv"
printf '%s\nabc\t100\t1000\n' "$reference_row" >"$work/bad.tsv"
result=$reference_result

expect "a row from standard input" 0 "$result"$'\n' "" -- \
    "${tool[@]}" <"$work/rows.tsv"
expect "a row from a file" 0 "$result"$'\n' "" -- "${tool[@]}" "$work/rows.tsv"
expect "a bad row: its message, status 1" 1 "$result"$'\n'"error	'abc' is not a valid floating point value."$'\n' "" -- \
    "${tool[@]}" "$work/bad.tsv"
expect "the decimal comma of a German locale" 0 "${result/./,}"$'\n' "" -- \
    env LC_ALL=de_DE.UTF-8 "${tool[@]}" "$work/rows.tsv"
expect "the full stop of the C locale" 0 "$result"$'\n' "" -- \
    env LC_ALL=C LANG=de_DE.UTF-8 "${tool[@]}" "$work/rows.tsv"
expect "a missing file" 2 "" "headloss: cannot open '$work/none': No such file or directory"$'\n' -- \
    "${tool[@]}" "$work/none"
expect "a folder" 2 "" "headloss: cannot read '$work': Is a directory"$'\n' -- \
    "${tool[@]}" "$work"
expect "an unknown option" 2 "" "headloss: unknown option '--nope'
Try 'headloss --help' for more information.
" -- "${tool[@]}" --nope

# A reader that leaves after the first line: the tool ends quietly.
yes $'1\t100\t1000' | head -n 200000 >"$work/many.tsv"
"${tool[@]}" "$work/many.tsv" 2>"$work/err" | head -n 1 >/dev/null
status=("${PIPESTATUS[@]}")
if [ "${status[0]}" != 2 ] || [ -s "$work/err" ]; then
    echo "FAIL a reader that leaves early: status ${status[0]}, errors $(cat "$work/err")"
    failed=1
else
    echo "ok   a reader that leaves early: status 2, no message"
fi

version=$("${tool[@]}" --version | head -n 1)
case $version in
    "headloss "*) echo "ok   --version: $version" ;;
    *) echo "FAIL --version: $version"; failed=1 ;;
esac
exit "$failed"
