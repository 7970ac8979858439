#!/usr/bin/env bash
# Builds the program, lays out a demonstration installation in build/demo (sample users, logs
# and preferences; see README.md) and starts the program on it.
#   scripts/run-demo.sh            keeps the changes made in an earlier demo run
#   scripts/run-demo.sh --reset    starts again from the sample data
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
demo="$root/build/demo"

reset=no
if [[ "${1:-}" == "--reset" ]]; then reset=yes; shift; fi

bash scripts/install-deps.sh
cmake --preset default >/dev/null
# Only the program: the demo needs no tests.
cmake --build --preset default --target doorwarden-admin -j "${JOBS:-$(nproc)}"

if [[ $reset == yes ]]; then rm -rf "$demo"; fi
if [[ ! -e "$demo/data/usernams.ini" ]]; then
    mkdir -p "$demo"
    cp -R demo/data demo/logs "$demo/"
fi
# The program goes into the demo directory, which makes that directory its installation
# directory; files the sample data does not have (dir.ini, the readme) are added.
cmake --install build/default --prefix "$demo" >/dev/null
echo "Demonstration installation: $demo"

if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" ]]; then
    echo "There is no display to show the program on (neither DISPLAY nor WAYLAND_DISPLAY is set)."
    echo "Run it on a virtual X server instead (apt-get install xvfb xauth):"
    echo "  xvfb-run -a scripts/run-demo.sh"
    exit 1
fi
exec "$demo/doorwarden-admin" "$@"
