#!/usr/bin/env bash
# The Windows batch tool, its output piped into a reader that leaves after
# the first line, as `headloss | more` left early does: the tool stops
# without a word and with status 2, while it still has much to write.
# Usage: closed_pipe.sh EMULATOR TOOL
set -u
emulator=$1 tool=$2
out=$(mktemp) err=$(mktemp)
trap 'rm -f "$out" "$err"' EXIT

yes $'100\t100\t1000' | head -n 50000 | "$emulator" "$tool" 2>"$err" | head -n 1 >"$out"
status=${PIPESTATUS[2]}
fail=0
cmp -s "$out" <(printf '281.867283950617\n') || { echo "FAIL first line: $(cat -A "$out")"; fail=1; }
[ ! -s "$err" ] || { echo "FAIL it said: $(cat "$err")"; fail=1; }
[ "$status" = 2 ] || { echo "FAIL status $status, not 2"; fail=1; }
[ $fail = 1 ] || echo "ok   the tool ended quietly with status 2 when its reader left"
exit $fail
