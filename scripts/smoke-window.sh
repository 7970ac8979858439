#!/usr/bin/env bash
# Starts PROGRAM, waits until a window with one of the TITLEs is shown on the display, then
# closes the program. Fails when the program ends first or no such window is shown within 60
# seconds.
#   scripts/smoke-window.sh PROGRAM TITLE...
set -euo pipefail
program=${1:?usage: smoke-window.sh PROGRAM TITLE...}
shift
titles=("$@")
((${#titles[@]})) || { echo "usage: smoke-window.sh PROGRAM TITLE..." >&2; exit 64; }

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
