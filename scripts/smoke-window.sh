#!/usr/bin/env bash
# Starts PROGRAM, waits until a window with one of the TITLEs is shown on the display, then
# closes the program. Fails when the display does not answer within 10 seconds, when the program
# ends first, or when no such window is shown within 60 seconds.
#   scripts/smoke-window.sh PROGRAM TITLE...
set -euo pipefail
program=${1:?usage: smoke-window.sh PROGRAM TITLE...}
shift
titles=("$@")
((${#titles[@]})) || { echo "usage: smoke-window.sh PROGRAM TITLE..." >&2; exit 64; }

# The display must answer before the program starts: a program that finds no display ends at once.
for ((tenth = 0; tenth < 100; ++tenth)); do
    xwininfo -root >/dev/null 2>&1 && break
    sleep 0.1
done
xwininfo -root >/dev/null || { echo "smoke: the display ${DISPLAY:-(none)} does not answer" >&2; exit 1; }

"$program" &
pid=$!
trap 'kill "$pid" 2>/dev/null || true' EXIT

for ((tenth = 0; tenth < 600; ++tenth)); do
    if ! kill -0 "$pid" 2>/dev/null; then
        wait "$pid" && status=0 || status=$?
        echo "smoke: $program ended (status $status) before it showed a window" >&2
        exit 1
    fi
    for title in "${titles[@]}"; do
        if xwininfo -name "$title" 2>/dev/null | grep -q "Map State: IsViewable"; then
            echo "smoke: the window \"$title\" is shown"
            kill "$pid"
            wait "$pid" 2>/dev/null || true
            trap - EXIT
            exit 0
        fi
    done
    sleep 0.1
done
echo "smoke: none of the windows ${titles[*]} was shown within 60 seconds" >&2
exit 1
