#!/usr/bin/env bash
# The Windows batch tool, its output piped into a reader that leaves after
# the first line, as `headloss | more` left early does: the tool stops
# without a word and with status 2, while it still has much to write. The
# reader leaves between two of the tool's writes (head) and in the middle of
# one (leave_mid_write.py), where the write takes only part of its bytes.
# Usage: closed_pipe.sh EMULATOR TOOL
set -u
emulator=$1 tool=$2
readers=$(dirname "$0")/../tools
source "$(dirname "$0")/../common/reference.sh"
rows=$(mktemp) out=$(mktemp) err=$(mktemp)
trap 'rm -f "$rows" "$out" "$err"' EXIT
yes "$reference_row" | head -n 50000 >"$rows"

# Runs the tool into READER... and checks how it ended; fails if it did not
# end quietly.
leaves() {
    local name=$1 status failed=0
    shift
    "$emulator" "$tool" <"$rows" 2>"$err" | "$@" >"$out"
    status=${PIPESTATUS[0]}
    cmp -s "$out" <(printf '%s\n' "$reference_result") ||
        { echo "FAIL $name: first line: $(cat -A "$out")"; failed=1; }
    [ ! -s "$err" ] || { echo "FAIL $name: it said: $(cat "$err")"; failed=1; }
    [ "$status" = 2 ] || { echo "FAIL $name: status $status, not 2"; failed=1; }
    [ $failed = 1 ] || echo "ok   the tool ended quietly with status 2 when its reader left $name"
    return $failed
}
fail=0
leaves "after the first line" head -n 1 || fail=1
leaves "in the middle of a write" "$readers/leave_mid_write.py" || fail=1
exit $fail
