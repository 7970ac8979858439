#!/usr/bin/env bash
# Runs one cross-built Windows program under Wine for CTest: "wine-run.sh PROGRAM ARGS...".
#
# Wine itself can fail before the program starts: its loader loses the connection to the wine
# server and prints "wine client error:...: recvmsg: Connection reset by peer" (seen once while
# another test program of the suite was ending). That says nothing about the program, so it is
# started once more, loudly. Only that failure is retried: when the program printed anything, or
# Wine said anything else, its output and exit status stand as they are.
set -uo pipefail

out=$(mktemp) err=$(mktemp)
trap 'rm -f "$out" "$err"' EXIT

run() {
    wine "$@" >"$out" 2>"$err"
    status=$?
}

wine_failed_to_start() {
    [[ $status -ne 0 && ! -s $out ]] && grep -q '^wine client error' "$err"
}

run "$@"
if wine_failed_to_start; then
    echo "wine-run: Wine could not start $1 ($(head -n 1 "$err")); starting it once more" >&2
    sleep 1
    run "$@"
fi
cat "$out"
cat "$err" >&2
exit "$status"
